// Arbitrary bytes as a drive's error groups and its error reports: lines up
// to the first NUL are the groups' lines (group lines, then entry lines
// after "-"), the rest gives DV31, GV75, DV17, S375, DV9 and DV14 cut at
// further NULs. Each form of the page reads them. Besides not crashing: the
// walk ends, each group's bits make at most 32 lines, and every error line
// holds its kind word.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/model/CErrorGroup.h"
#include "setup/model/CMensaje.h"
#include "setup/monitor/ErrorReports.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

struct Script : ErrorDriveAccess {
    std::vector<std::string> values;
    int ReadVar(int, const std::string& name, std::string& value) override
    {
        static const char* const names[] = {"DV31", "GV75", "DV17", "S375", "DV9", "DV14", "DV15", "QV21", "GV37"};
        for (size_t i = 0; i < std::size(names); ++i)
            if (name == names[i]) {
                if (i >= values.size())
                    return 5;
                value = values[i];
                return 0;
            }
        return 5;
    }
    int WriteVar(int, const std::string&, const std::string&) override { return 0; }
    int ReadDomainText(int drive, const std::string& name, std::string& text) override
    {
        return ReadVar(drive, name, text);
    }
};

std::vector<std::string> Split(std::string_view bytes, char at)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i)
        if (i == bytes.size() || bytes[i] == at) {
            parts.emplace_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t nul = bytes.find('\0');
    CErrorGroupList groups;
    bool entries = false;
    for (const std::string& line : fuzzsupport::SplitLines(bytes.substr(0, nul))) {
        if (line == "-")
            entries = true;
        else if (entries)
            groups.AddEntryLine(line);
        else
            groups.AddGroupLine(line);
    }
    CGrupoMensajes warnings;
    warnings.AddLine("1,Warning one");
    Script script;
    if (nul != std::string_view::npos)
        script.values = Split(bytes.substr(nul + 1), '\0');

    const auto texts = [](TextRef ref) { return "T" + std::to_string(ref.table) + "." + std::to_string(ref.index); };
    for (int form = 0; form < 5; ++form) {
        ErrorDriveFacts facts;
        facts.errorGroups = &groups;
        facts.warningTexts = &warnings;
        facts.hasErrorList = form < 2;
        facts.isMcFamily = form == 0;
        facts.dv14IsText = form == 4;
        facts.hasStatusBar = true;
        facts.softwareVersion = form == 3 ? "V04.00" : "V06.02";
        ActiveErrorPage page(facts, script, texts, nullptr);
        page.Activate();
        page.ShowStatus(3);
        // Every group at most once, each with at most 32 bits, plus titles,
        // summaries and detail lines of the codes.
        const size_t bound = 64 + 40 * static_cast<size_t>(groups.GetCount()) + bytes.size();
        Require(page.Lines().size() <= bound);
        Require(page.Selection() < static_cast<int>(page.Lines().size()));
        for (const std::string& line : page.Lines())
            if (line.find("  :    ") != std::string::npos)
                Require(line.starts_with("T6.3 ") || line.starts_with("T6.4 "));
    }
    return 0;
}
