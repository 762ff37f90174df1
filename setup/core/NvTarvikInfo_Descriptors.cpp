#include "setup/core/NvTarvikInfo.h"

#include "setup/core/DescriptorFileSet.h"
#include "setup/model/ItemsFile.h"
#include "setup/model/NvDriveInfo.h"
#include "setup/model/PlcErrorsFile.h"

namespace {

NvDriveInfo* CurrentDrive()
{
    return g_Drives.GetAt(g_Drives.GetCurrentIndex());
}

std::string Language()
{
    return NvTarvikInfo::GetMmiSettings().Language;
}

int Finish(ItemsFileResult read, ItemsFileResult* result)
{
    const int done = read.ok ? 1 : 0;
    if (result)
        *result = std::move(read);
    return done;
}

ItemsFileResult NoCurrentDrive()
{
    ItemsFileResult read;
    read.ok = false;
    read.reason = "no current drive";
    return read;
}

}  // namespace

int NvTarvikInfo::ReadItemsFile(const std::string& path, ItemsFileResult* result)
{
    NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return Finish(NoCurrentDrive(), result);
    return Finish(::ReadItemsFile(*drive, path, Language()), result);
}

int NvTarvikInfo::ReadItemsFiles(const std::vector<std::string>& paths, ItemsFileResult* result)
{
    NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return Finish(NoCurrentDrive(), result);
    return Finish(::ReadItemsFiles(*drive, paths, Language()), result);
}

bool NvTarvikInfo::CheckDescriptorFiles(const std::string& folder, std::vector<std::string>& missing)
{
    const NvDriveInfo* drive = CurrentDrive();
    if (!drive) {
        // Without a drive nothing says which files the folder needs.
        missing.assign(1, GetFullPath("DESCRIP\\" + folder));
        return false;
    }
    return ::CheckDescriptorFiles(*drive, folder, Language(), missing);
}

bool NvTarvikInfo::FindMissingFiles(const std::vector<std::string>& files, std::vector<std::string>& missing)
{
    return ::FindMissingFiles(files, missing);
}

int NvTarvikInfo::ReadPlcErrorsFile(const std::string& path)
{
    NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return 0;
    return ::ReadPlcErrorsFile(path, drive->m_PlcErrorTexts, drive->m_PlcErrorRanges);
}
