// A user's parameter file and the header file (CONFIG\HEADER.TXT), cut at
// the input's first NUL byte (header, then the user's file), through the
// copies the transfers make: FilterTextFile (a file chosen for the drive into
// TMP\TMP.TMP) and WriteParameterFile (a table from the drive saved behind
// the header). Besides not crashing:
//   - the copy for the drive holds only trimmed lines that are neither empty
//     nor comments, and filtering it again changes nothing;
//   - the saved file starts with at most kMaxHeaderLines header lines, each a
//     comment or blank, within the header bound;
//   - the saved file filtered for the drive is the table alone, and read as
//     a parameter text file it is taken or refused as the table alone is and
//     gives the same values: the header never reaches the drive nor a value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/DriveArray.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using fuzzsupport::Require;

constexpr const char* kItemLines[] = {
    "AP1,1,32769,2,2,1,0,0,0,0,2,1,0,0,65535",
    "MP1,1,32891,2,2,1,0,1,1",
    "PP1,1,33858,2,2,1,1,0,0,0,4,-1000,0,1,30000000",
    "PP112,1,33969,2,2,1,1,1,0,0,4,-10000,0,0,99999999",
    "XV1,1,32997,2,0,3,0,0,0,1,1,0,1,1",
};

void LoadItems(NvDriveInfo& drive)
{
    drive.m_Groups.RemoveAll();
    for (const char* line : kItemLines)
        drive.m_Groups.AddItemLine(false, "0602", line);
}

std::vector<std::string> Values(const NvDriveInfo& drive)
{
    std::vector<std::string> values;
    for (int g = 0; const CGrupo* group = drive.m_Groups.GetGroupAt(g); ++g)
        for (int i = 0; const CParametro* p = group->GetParameterAt(i); ++i)
            for (int set = 0; set < p->GetNumberOfSets(); ++set)
                values.push_back(p->GetValueText(false, set));
    return values;
}

struct Setup {
    Setup() : scratch("parfiles", "unused")
    {
        win::SetProgramFolder(scratch.Folder());
        for (const char* folder : {"/CONFIG", "/TMP", "/WORK"})
            Require(::mkdir((scratch.Folder() + folder).c_str(), 0755) == 0);
        g_Drives.SetSize(2);
    }
    ~Setup()
    {
        for (const char* file : {"/CONFIG/HEADER.TXT", "/TMP/TMP.TMP", "/TMP/AGAIN.TMP", "/TMP/BODY.TMP",
                                 "/WORK/USER.PAR", "/WORK/SAVED.PAR"})
            ::unlink((scratch.Folder() + file).c_str());
        for (const char* folder : {"/CONFIG", "/TMP", "/WORK"})
            ::rmdir((scratch.Folder() + folder).c_str());
    }

    std::string Path(const char* relative) const { return scratch.Folder() + "/" + relative; }

    fuzzsupport::Scratch scratch;
};

std::string Bytes(const std::string& path)
{
    std::optional<std::string> bytes = win::ReadFileBytes(path);
    Require(bytes.has_value());
    return *bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string header(input.substr(0, nul));
    const std::string user(nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));
    Require(win::SaveFileSafely(setup.Path("CONFIG/HEADER.TXT"), header));
    Require(win::SaveFileSafely(setup.Path("WORK/USER.PAR"), user));

    // The user's file, cleaned for the drive.
    Require(FilterTextFile("WORK\\USER.PAR", "TMP\\TMP.TMP", ";"));
    const std::optional<std::vector<std::string>> copied = win::ReadLines(setup.Path("TMP/TMP.TMP"));
    Require(copied.has_value());
    Require(copied->size() <= fuzzsupport::SplitLines(user).size());
    for (const std::string& line : *copied) {
        Require(!line.empty() && line == win::Trim(line) && line.front() != ';');
        Require(line.find('\n') == std::string::npos);
    }
    Require(FilterTextFile("TMP\\TMP.TMP", "TMP\\AGAIN.TMP", ";"));
    Require(Bytes(setup.Path("TMP/AGAIN.TMP")) == Bytes(setup.Path("TMP/TMP.TMP")));

    // That copy saved as a table from the drive, behind the header.
    const std::string table = Bytes(setup.Path("TMP/TMP.TMP"));
    Require(WriteParameterFile("CONFIG\\HEADER.TXT", "TMP\\TMP.TMP", "WORK\\SAVED.PAR", ";", "V06.02", "HW"));
    const std::string saved = Bytes(setup.Path("WORK/SAVED.PAR"));
    // The table has no ';' line left, so the last version line is ours; the
    // date line is the one before it.
    const size_t version = saved.rfind("\r\n\r\n;;Drive Version: V06.02\r\n");
    Require(version != std::string::npos);
    const size_t before = version == 0 ? std::string::npos : saved.rfind("\r\n", version - 1);
    const size_t dateLine = before == std::string::npos ? 0 : before + 2;
    Require(saved.compare(dateLine, 2, ";;") == 0);
    const std::vector<std::string> headerLines = fuzzsupport::SplitLines(saved.substr(0, dateLine));
    Require(headerLines.size() <= kMaxHeaderLines);
    Require(dateLine <= kMaxHeaderBytes + 2 * kMaxHeaderLines);
    for (const std::string& line : headerLines) {
        const std::string text = win::Trim(line);
        Require(text.empty() || text.front() == ';');
    }

    Require(FilterTextFile("WORK\\SAVED.PAR", "TMP\\BODY.TMP", ";"));
    Require(Bytes(setup.Path("TMP/BODY.TMP")) == table);

    NvDriveInfo& fromSaved = *g_Drives.GetAt(0);
    NvDriveInfo& fromTable = *g_Drives.GetAt(1);
    LoadItems(fromSaved);
    LoadItems(fromTable);
    // A load takes a file whole or not at all: the saved file is taken when
    // the table alone is, and then gives the same values.
    const int loadedSaved = NvTarvikInfo::LoadParameterTextFile(0, setup.Path("WORK/SAVED.PAR"), 0);
    const int loadedTable = NvTarvikInfo::LoadParameterTextFile(1, setup.Path("TMP/TMP.TMP"), 0);
    Require(loadedSaved == loadedTable);
    Require(Values(fromSaved) == Values(fromTable));
    return 0;
}
