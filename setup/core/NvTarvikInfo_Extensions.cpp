#include "setup/core/NvTarvikInfo.h"

#include "platform/win/textfile.h"
#include "setup/core/Extensions.h"
#include "setup/core/MotorFileMarkers.h"
#include "setup/model/NvDriveInfo.h"

#include <string>

namespace {

constexpr const char* kExtensionsFile = "DESCRIP\\EXTENSIONES.TXT";
constexpr const char* kMotorFileName = "TMP.TMP";
constexpr const char* kMotorFileCopy = "TMP\\TMP.TMP";

// Copies the drive's "*.MOT" to TMP\TMP.TMP (reporting on), never leaving
// an earlier copy to be read as this drive's file.
bool UploadMotorFile(int drive)
{
    return NvTarvikInfo::ReadTabIntoTmp(drive, "*.MOT", kMotorFileName, true) == 0;
}

}  // namespace

int NvTarvikInfo::ReadMotorFile(int drive)
{
    NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record || !UploadMotorFile(drive))
        return 0;
    const int kind = record->IsAsynchronousMotor() ? 1 : 0;
    return ReadMotorFileMarkers(GetFullPath(kMotorFileCopy), kind, record->m_Motors) ? 1 : 0;
}

int NvTarvikInfo::LoadExtensions()
{
    g_Extensions.RemoveAll();
    win::TextReader in;
    if (!in.Open(GetFullPath(kExtensionsFile)))
        return 0;
    const std::string language = GetMmiSettings().Language;
    std::string line;
    while (in.ReadLine(line)) {
        if (std::optional<NvExtensionData> entry = ParseExtensionLine(line, language))
            g_Extensions.Add(*entry);
    }
    return 1;
}

void NvTarvikInfo::GetActiveExtensions(std::vector<std::string>& extensions)
{
    extensions.clear();
    for (int n = 0; n < g_Extensions.GetCount(); ++n) {
        const NvExtensionData* entry = g_Extensions.GetAt(n);
        if (entry->GetFlag(7) != 0)
            extensions.push_back(entry->m_Extension);
    }
}
