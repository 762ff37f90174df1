// Arbitrary bytes as an identifier parameter file (IDN=value lines) and as a
// parameter text file, on a small drive with the identifiers of a KEL axis.
// Besides not crashing, each checks what it promises:
//   - the conversion gives 1 exactly when no data line begins with a letter,
//     and leaves a target file exactly then; every line it writes is "mnemonic value" for a parameter of the drive,
//     and loading a whole conversion takes every one of its lines;
//   - loading gives 1 exactly when the file checks clean; a refused file
//     changes no value, a loaded one none whose group and kind letters it
//     does not hold.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/ParameterFileCheck.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/NvDriveInfo.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

// PAR.DSC and VAR.DSC lines of the 0602 folder: parameters with and without
// sets, a text parameter with sets, one holding an identifier, variables.
constexpr const char* kItemLines[] = {
    "AP1,1,32769,2,2,1,0,0,0,0,2,1,0,0,65535",
    "MP1,1,32891,2,2,1,0,1,1",
    "OP1,1,32928,2,2,1,0,0,3",
    "OP10,1,32933,2,2,1,0,0,3",
    "PP1,1,33858,2,2,1,1,0,0,0,4,-1000,0,1,30000000",
    "PP2,1,33859,2,2,1,1,1,0,0,4,-1000,0,1,100000000",
    "PP112,1,33969,2,2,1,1,1,0,0,4,-10000,0,0,99999999",
    "SV2,1,40,2,0,3,0,0,1,4,-10,0,-300000,300000",
    "XV1,1,32997,2,0,3,0,0,0,1,1,0,1,1",
    "XV2,1,32998,2,0,3,0,0,0,1,1,0,0,0",
};

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("idparams", "ID.DP");
    return scratch;
}

void LoadItems(NvDriveInfo& drive)
{
    drive.m_Groups.RemoveAll();
    for (const char* line : kItemLines)
        drive.m_Groups.AddItemLine(false, "0602", line);
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// 1 unless a data line (not empty, not '[' or ';' first) begins with a letter.
int ExpectedConversion(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        const std::string text = win::Trim(line);
        if (text.empty() || text.front() == '[' || text.front() == ';')
            continue;
        if (IsAsciiLetter(text.front()))
            return 0;
    }
    return 1;
}

struct Setup {
    Setup()
    {
        win::SetProgramFolder(TheScratch().Folder());
        g_Drives.SetSize(2);
        g_Drives.SetCurrentIndex(0);
        LoadItems(*g_Drives.GetAt(0));
        // The drive knows the identifiers it was given.
        Require(g_Drives.GetAt(0)->m_Groups.GetMnemonicOfSercosIdn("50353") == "PP112.4");
        Require(g_Drives.GetAt(0)->m_Groups.GetMnemonicOfSercosId("32997") == "XV1");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& source = TheScratch().Write(data, size);
    const std::string target = TheScratch().Folder() + "/CONVER.TMP";
    const CGroupList& groups = g_Drives.GetAt(0)->m_Groups;

    const int converted = NvTarvikInfo::ConvertIdParameterFile(source, target);
    Require(converted == ExpectedConversion(fuzzsupport::SplitLines(bytes)));
    const std::optional<std::vector<std::string>> written = win::ReadLines(target);
    // A conversion that did not finish leaves no work file.
    Require(written.has_value() == (converted == 1));
    for (const std::string& line : written.value_or(std::vector<std::string>{})) {
        const size_t blank = line.find(' ');
        Require(blank != std::string::npos && blank > 0);
        const std::string mnemonic = line.substr(0, blank);
        Require(groups.FindItem(mnemonic.substr(0, mnemonic.find('.'))) != nullptr);
    }
    if (converted == 1) {
        NvDriveInfo& loaded = *g_Drives.GetAt(1);
        LoadItems(loaded);
        const bool clean = CheckParameterFile(loaded.m_Groups, target, ParameterFileForms::Mnemonic).Clean();
        Require(NvTarvikInfo::LoadParameterTextFile(1, target, 0) == (clean ? 1 : 0));
        for (const std::string& line : *written)
            Require(loaded.m_Groups.SetParameterFromLine(line, 0));
    }

    // The bytes as a parameter text file, into the values which the first
    // byte names.
    NvDriveInfo& drive = *g_Drives.GetAt(1);
    LoadItems(drive);
    const int which = size > 0 ? data[0] % 3 : 0;
    ParameterFileFaults faults;
    const int taken = NvTarvikInfo::LoadParameterTextFile(1, source, which, &faults);
    Require(faults.opened && taken == (faults.Clean() ? 1 : 0));
    Require(faults.Clean() == (faults.badLines == 0 && faults.refusedValues == 0));
    Require((faults.badLines > 0) == (faults.firstBadLine > 0));
    Require(faults.refused.size() <= ParameterFileFaults::kShownRefusedValues);
    const std::string upper = win::AsciiUpper(bytes);
    for (int g = 0; const CGrupo* group = drive.m_Groups.GetGroupAt(g); ++g)
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i) {
            // A refused file changes nothing at all.
            if (taken == 1 && upper.find(p->GetMnemonic(group->GetLetter(), -1).substr(0, 2)) != std::string::npos)
                continue;
            for (int set = 0; set < p->GetNumberOfSets(); ++set) {
                Require(p->GetValueText(false, set) == "-");
                Require(p->GetSecondValueText(false, set) == "-");
            }
        }
    std::remove(target.c_str());
    return 0;
}
