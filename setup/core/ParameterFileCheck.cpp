#include "setup/core/ParameterFileCheck.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/core/DescriptorMessages.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/TextTables.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CItemRegulador.h"
#include "setup/model/CParametro.h"

#include <string_view>

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDecimalDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The parameter a line names, as the loaders find it: its group, its own
// kind letter and number, and a set it has (set 0 only without sets).
const CParametro* NamedParameter(const CGroupList& groups, const MnemonicParts& parts)
{
    const CGrupo* group = groups.FindGroup(parts.group);
    const CParametro* parameter = group ? group->FindParameter(parts.number, parts.kind) : nullptr;
    if (!parameter)
        return nullptr;
    const int set = parts.set < 0 ? 0 : parts.set;
    return (parameter->HasSets() ? parameter->IsValidSet(set) : set == 0) ? parameter : nullptr;
}

}  // namespace

bool IsSkippedParameterLine(const std::string& text)
{
    return text.empty() || text.find(';') != std::string::npos;
}

ParameterFileChecker::ParameterFileChecker(const CGroupList& groups, ParameterFileForms forms)
    : groups_(groups), forms_(forms)
{
    faults_.opened = true;
}

void ParameterFileChecker::Line(const std::string& line)
{
    ++number_;
    const std::string text = win::Trim(line);
    if (text.empty())
        return;
    if (!formKnown_) {
        if (text.front() == ';' || (forms_ == ParameterFileForms::Either && text.front() == '['))
            return;
        if (forms_ == ParameterFileForms::Either && text.find(';') == std::string::npos) {
            identifierForm_ = !IsAsciiLetter(text.front());
            formKnown_ = true;
        }
    }
    if (identifierForm_)
        IdentifierLine(text);
    else
        MnemonicLine(text);
}

void ParameterFileChecker::MnemonicLine(const std::string& text)
{
    // A section line names no parameter; the loader passes it by as well.
    if (IsSkippedParameterLine(text) || text.front() == '[')
        return;
    // Split as the loader splits: the value is everything after the first
    // blank; a mnemonic alone gives an empty value (a text parameter's).
    const size_t blank = text.find(' ');
    const std::string mnemonic = text.substr(0, blank);
    const std::optional<MnemonicParts> parts = ParseMnemonic(mnemonic);
    if (!parts) {
        // A set no parameter has (PP10.9) names nothing; it is no damage.
        const size_t point = mnemonic.find('.');
        if (point == std::string::npos || !ParseMnemonic(mnemonic.substr(0, point)) ||
            !IsDecimalDigits(std::string_view(mnemonic).substr(point + 1)))
            Bad(text);
        return;
    }
    const std::string value = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (const CParametro* parameter = NamedParameter(groups_, *parts); parameter && !parameter->ValidateRawText(value))
        Refused(mnemonic, value);
}

void ParameterFileChecker::IdentifierLine(const std::string& text)
{
    if (text.front() == '[' || text.front() == ';')
        return;
    const size_t equals = text.find('=');
    if (equals == std::string::npos || !ParseItemNumber(text.substr(0, equals))) {
        Bad(text);
        return;
    }
    const std::string mnemonic = groups_.GetMnemonicOfSercosIdn(text.substr(0, equals));
    const std::optional<MnemonicParts> parts = ParseMnemonic(mnemonic);
    if (!parts)
        return;
    const CParametro* parameter = NamedParameter(groups_, *parts);
    // An identifier value is checked when it is turned into a mnemonic.
    const std::string value = win::Trim(std::string_view(text).substr(equals + 1));
    if (parameter && !parameter->IsIdnValue() && !parameter->ValidateRawText(value))
        Refused(mnemonic, value);
}

void ParameterFileChecker::Bad(const std::string& text)
{
    if (faults_.badLines++ == 0) {
        faults_.firstBadLine = number_;
        faults_.firstBadText = LineForMessage(text);
    }
}

void ParameterFileChecker::Refused(const std::string& mnemonic, const std::string& value)
{
    ++faults_.refusedValues;
    if (faults_.refused.size() < ParameterFileFaults::kShownRefusedValues)
        faults_.refused.push_back(LineForMessage(win::Trim(mnemonic + " " + value)));
}

ParameterFileFaults CheckParameterFile(const CGroupList& groups, const std::string& path, ParameterFileForms forms)
{
    win::TextReader in;
    if (!in.Open(path))
        return {};
    ParameterFileChecker checker(groups, forms);
    std::string line;
    while (in.ReadLine(line))
        checker.Line(line);
    return checker.Faults();
}

std::string ParameterFileMessage(const std::string& path, const ParameterFileFaults& faults)
{
    if (!faults.opened || faults.Clean())
        return {};
    if (faults.badLines > 0)
        return FillTextFields(LoadResourceString(kStringParameterFileBadLines),
                              {path, win::FormatInt(faults.badLines), win::FormatInt(faults.firstBadLine),
                               faults.firstBadText});
    std::string values;
    for (const std::string& value : faults.refused)
        values += "\n" + value;
    if (faults.refusedValues > static_cast<int>(faults.refused.size()))
        values += "\n...";
    return FillTextFields(LoadResourceString(kStringParameterFileRefusedValues),
                          {path, win::FormatInt(faults.refusedValues), values});
}
