// Descriptor, item-text, items-file, parameter-table and COMMAND lines on
// arbitrary bytes: every line goes to every reader of the group and command
// lists and to every lookup. Besides not crashing, the plain parameter table
// must survive its own round trip: exporting, importing the export and
// exporting again gives the same text.
#include "platform/win/textfile.h"
#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/model/Helpers.h"
#include "setup/model/ItemRecord.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// One folder per process for the exported tables, removed at exit.
struct WorkFolder {
    WorkFolder()
        : path((std::filesystem::temp_directory_path() / ("tarvik_group_texts_fuzz_" + std::to_string(getpid())))
                   .string())
    {
        std::error_code error;
        std::filesystem::create_directories(path, error);
    }
    ~WorkFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string path;
};

const std::string& WorkPath()
{
    static const WorkFolder folder;
    return folder.path;
}

std::vector<std::string> SplitLines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    return lines;
}

// An items-file record from comma fields: mnemonic, data type, sets, saved
// in the parameter table, listed count, length, then listed values.
ItemRecord RecordFromLine(const std::string& line)
{
    std::string rest = line;
    ItemRecord record;
    record.Mnemonic = GetNextToken(rest, ',');
    record.DataType = GetNextTokenInt(rest, ',');
    record.Set = GetNextTokenInt(rest, ',');
    record.SeGuardaEnPar = GetNextTokenInt(rest, ',');
    record.EnumValidValues_Number = GetNextTokenInt(rest, ',');
    record.Length = GetNextToken(rest, ',');
    while (!rest.empty() && record.ValidValues.size() < 16) {
        record.ValidValues.push_back(GetNextToken(rest, ','));
        record.ValueTexts.push_back(record.ValidValues.back() + " text");
        record.BitTexts.push_back("bit");
    }
    record.Asinc = 1;
    record.Sinc = 1;
    record.Eje = 1;
    record.Vis = 1;
    record.Name = record.Mnemonic;
    return record;
}

std::string Export(const CGroupList& groups, bool annotated)
{
    const std::string path = WorkPath() + "/table.txt";
    // Appending to a fresh file skips the sync of a safe replace, which
    // would make most of the run time.
    std::error_code error;
    std::filesystem::remove(path, error);
    win::TextWriter out;
    Check(out.Open(path, win::TextWriter::Mode::Append));
    groups.WriteParameterTable(out, 1, 0, annotated);
    Check(out.Close());
    return win::ReadFileBytes(path).value_or("");
}

// True when two parameters share group, kind letter and number: a table line
// then reaches the first of them only, which is the lookup rule.
bool HasTwins(const CGroupList& groups)
{
    std::set<std::tuple<char, char, uint16_t>> seen;
    for (int g = 0; g < groups.GetGroupCount(); ++g) {
        const CGrupo* group = groups.GetGroupAt(g);
        for (int i = 0; i < group->GetParameterCount(3, 3); ++i) {
            const CParametro* parameter = group->GetParameterAt(i);
            if (!seen.emplace(group->GetLetter(), parameter->GetKindLetter(), parameter->GetNumber()).second)
                return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    CGroupList groups;
    CCommandList commands;
    const std::vector<std::string> lines = SplitLines(data, size);
    groups.InsertGroup(std::make_unique<CGrupo>('P', "P"));

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        groups.AddItemLine(false, "0602", line);
        groups.AddItemLine(false, "0400", line);
        groups.AddItemLine(true, "0602", line);
        groups.AddItem(RecordFromLine(line));
        if (CountSeparators(line, ',') == 1)
            groups.SetGroupNameLine(line);
        else
            groups.SetItemTexts(line);
        groups.SetItemTextsFromFields(line, line, line, line, {line, line}, {line});
        groups.SetParameterFromLine(line, static_cast<int>(i % 5) - 1);
        commands.AddLine(line);

        const CParametro* parameter = groups.FindItem(line);
        const CVariable* variable = groups.FindVariable(line);
        const CData* any = groups.FindAnyItem(line);
        Check(parameter ? any == parameter : any == variable);
        if (const CComando* command = commands.FindByMnemonic(line))
            Check(command->GetMnemonic() == line);
        groups.GetMnemonicOfSercosIdn(line);
        groups.GetMnemonicOfSercosId(line);
        groups.GetMnemonicOfModbusId(line);
    }

    Export(groups, true);
    const std::string first = Export(groups, false);
    for (const std::string& line : SplitLines(reinterpret_cast<const uint8_t*>(first.data()), first.size())) {
        std::string text = line;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (!text.empty())
            groups.SetParameterFromLine(text, 0);
    }
    if (!HasTwins(groups))
        Check(Export(groups, false) == first);
    return 0;
}
