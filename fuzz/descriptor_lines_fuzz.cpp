// Feeds arbitrary lines to the PAR.DSC and VAR.DSC line parsers in both
// layouts and on both sides of the version-folder threshold, then works every
// item they made with text taken from the same input. Besides not crashing,
// the lists must hold no null item and the items must keep their bounds.
#include "setup/model/CParametro.h"
#include "setup/model/CVariable.h"
#include "setup/model/Helpers.h"
#include "setup/model/ParameterKinds.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::string> SplitLines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

void WorkParameter(CParametro& p, const std::string& text, int set)
{
    for (bool flag : {false, true}) {
        p.GetValueText(flag, set);
        p.GetSecondValueText(flag, set);
        p.SetValueText(text, flag, set);
        p.SetSecondValueText(text, flag, set);
        p.GetValueText(flag, set);
    }
    p.GetMinText();
    p.GetMaxText();
    p.GetRangeText(text);
    p.GetExtraText();
    p.ValidateText(text);
    p.SetListedTextsFromLine(text);
    Check(p.GetNumberOfSets() >= 1 && p.GetNumberOfSets() <= CParametro::kMaxSets);
    const int sets = p.SetNumberOfSets(set);
    Check(sets >= 1 && sets <= CParametro::kMaxSets);
    p.GetMnemonic('P', set);
    if (auto* v = dynamic_cast<CVParameter*>(&p)) {
        Check(v->GetEnumCount() <= kMaxListedValues);
        v->FindEnumValue(text);
        v->GetEnumTextOfSet(set);
        v->GetEnumValueText(set);
        v->GetEnumText(set);
    } else if (auto* s = dynamic_cast<CSParameter*>(&p)) {
        Check(s->GetListCount() <= kMaxListedValues);
        s->GetListValue(set);
        s->GetListText(set);
    }
}

void WorkVariable(CVariable& v, const std::string& text, int index)
{
    v.GetValueText(text, true);
    v.GetValueText(text, false);
    v.GetMinText();
    v.GetMaxText();
    v.GetRangeText(text);
    v.GetExtraText();
    v.ValidateText(text);
    v.SetListedTextsFromLine(text);
    if (auto* n = dynamic_cast<CVVariable*>(&v)) {
        Check(n->GetEnumCount() <= kMaxListedValues);
        n->GetEnumTextOfValue(text);
        n->GetEnumValueText(index);
        n->GetEnumText(index);
    } else if (auto* s = dynamic_cast<CSVariable*>(&v)) {
        Check(s->GetEnumCount() <= kMaxListedValues);
        s->GetEnumValueText(index);
        s->GetEnumText(index);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = SplitLines(data, size);
    CParameterList parameters;
    CVariableList variables;
    for (const std::string& line : lines) {
        const unsigned selector = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
        const bool layoutA = (selector & 1) != 0;
        const char* folder = (selector & 2) != 0 ? "0602" : "0400";
        // As the group list cuts a line: the mnemonic, then the rest.
        std::string rest = line;
        const std::string mnemonic = GetNextToken(rest, ',');
        const std::string numberText = mnemonic.size() > 2 ? mnemonic.substr(2) : std::string();
        const int before = parameters.GetSize() + variables.GetSize();
        const bool addedParameter = parameters.AddLine(layoutA, folder, numberText, rest);
        const bool addedVariable = variables.AddLine(layoutA, folder, numberText, rest);
        Check(parameters.GetSize() + variables.GetSize() == before + int{addedParameter} + int{addedVariable});
    }

    const std::string text = lines.empty() ? std::string() : lines.back();
    for (int i = 0; i < parameters.GetSize(); ++i) {
        CParametro* p = parameters.GetAt(i);
        Check(p != nullptr);
        WorkParameter(*p, text, static_cast<int>(text.size() % 11) - 1);
    }
    for (int i = 0; i < variables.GetSize(); ++i) {
        CVariable* v = variables.GetAt(i);
        Check(v != nullptr);
        WorkVariable(*v, text, static_cast<int>(text.size() % 5) - 1);
    }
    parameters.GetCount(3, 3);
    parameters.GetCountFor(1, 0, 3);
    parameters.FindNextByName(text, true, 0);
    parameters.SetNumberOfSets(static_cast<int>(size % 10));
    variables.GetCountFor(2, 1, 3);
    variables.FindNextByName(text, false, 0);
    return 0;
}
