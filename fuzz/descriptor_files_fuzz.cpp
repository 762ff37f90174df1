// The check of a version folder's descriptor files before a load
// (CheckDescriptorFiles), with the folder name, the language and the
// software version as a drive and the settings give them: the first byte
// the family, the second byte's low bit the motion-controller flag, then
// folder, language and version cut at NUL bytes. The program folder holds
// DESCRIP\0602 with every file of the English texts. Besides not crashing:
//   - the result is whether nothing is missing, and the core's check (the
//     current drive, the language setting) says the same;
//   - every missing path lies in the program folder's DESCRIP, with no ".."
//     or "." component: no name from a drive reaches another folder (an
//     unsafe folder or language is named as given, and nothing is looked up);
//   - a file that is there is never missing, so 0602 in English is whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/paths.h"
#include "platform/win/textfile.h"
#include "setup/core/DescriptorFileSet.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/DescriptorLoader.h"
#include "setup/model/DriveArray.h"
#include "setup/model/DriveFamily.h"
#include "setup/model/NvDriveInfo.h"

#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using fuzzsupport::Require;

constexpr const char* kFiles[] = {
    "DESCRIP/0602/PAR.DSC",     "DESCRIP/0602/PAR.ENG",   "DESCRIP/0602/VAR.DSC",  "DESCRIP/0602/VAR.ENG",
    "DESCRIP/0602/COMMAND.ENG", "DESCRIP/0602/ERROR.ENG", "DESCRIP/0602/WARNING.ENG", "DESCRIP/0602/HARD.ENG",
    "DESCRIP/0602/MOTOR.DSC",   "DESCRIP/MOTOR.DSC",
};

struct Setup {
    Setup() : scratch("descfiles", "unused")
    {
        const std::string root = scratch.Folder();
        Require(::mkdir((root + "/DESCRIP").c_str(), 0755) == 0);
        Require(::mkdir((root + "/DESCRIP/0602").c_str(), 0755) == 0);
        for (const char* file : kFiles)
            Require(win::SaveFileSafely(root + "/" + file, "x"));
        win::SetProgramFolder(root);
        g_Drives.SetSize(1);
        g_Drives.SetCurrentIndex(0);
    }
    ~Setup()
    {
        const std::string root = scratch.Folder();
        for (const char* file : kFiles)
            ::unlink((root + "/" + file).c_str());
        ::rmdir((root + "/DESCRIP/0602").c_str());
        ::rmdir((root + "/DESCRIP").c_str());
    }

    fuzzsupport::Scratch scratch;
};

std::string Next(std::string_view& rest)
{
    const size_t nul = rest.find('\0');
    std::string part(rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return part;
}

bool InDescriptorFolder(const std::string& path, const std::string& programFolder)
{
    const std::string prefix = programFolder + "/DESCRIP/";
    if (path.compare(0, prefix.size(), prefix) != 0 || path.find('\\') != std::string::npos)
        return false;
    const std::string components = "/" + path.substr(prefix.size()) + "/";
    return components.find("/../") == std::string::npos && components.find("/./") == std::string::npos &&
           components.find("//") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    NvDriveInfo& drive = *g_Drives.GetAt(0);
    drive.m_Family = rest.empty() ? -1 : static_cast<int8_t>(rest[0]);
    drive.m_IsMcFamily = rest.size() > 1 && (rest[1] & 1) != 0;
    rest.remove_prefix(std::min<size_t>(rest.size(), 2));
    const std::string folder = Next(rest);
    const std::string language = Next(rest);
    drive.m_SoftwareVersion = Next(rest);

    const std::string programFolder = win::ProgramFolder();
    std::vector<std::string> missing{"left over"};
    const bool whole = CheckDescriptorFiles(drive, folder, language, missing);
    Require(whole == missing.empty());
    if (!IsSafeFolderName(folder) || !IsSafeLanguageExtension(LanguageExtension(language))) {
        // Named to the user as given, never looked up.
        Require(!whole && missing == std::vector<std::string>{programFolder + "/DESCRIP/" + folder});
    } else {
        for (const std::string& path : missing) {
            Require(InDescriptorFolder(path, programFolder));
            struct stat st{};
            Require(::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode));
        }
    }
    std::vector<std::string> again;
    Require(CheckDescriptorFiles(drive, folder, language, again) == whole && again == missing);

    // The core's check: the current drive and the language of the settings.
    CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
    mmi.Language = language;
    NvTarvikInfo::SetMmiSettings(mmi);
    std::vector<std::string> core;
    Require(NvTarvikInfo::CheckDescriptorFiles(folder, core) == whole && core == missing);

    std::vector<std::string> known;
    Require(CheckDescriptorFiles(drive, "0602", "ENGLISH", known));
    Require(known.empty());
    return 0;
}
