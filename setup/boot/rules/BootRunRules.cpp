#include "setup/boot/rules/BootRunRules.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/rules/CommSettingsRules.h"

#include <iterator>

namespace boot {

namespace {

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

uint32_t ToAddress(int64_t value)
{
    if (value > 0xFFFFFFFFll)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(static_cast<uint64_t>(value));
}

}  // namespace

std::vector<int> SpeedSearchOrder(int linkBaud)
{
    const int count = static_cast<int>(std::size(kBaudList));
    int start = IndexIn(kBaudList, linkBaud);
    if (start < 0)
        start = 0;
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(kBaudList[(start + i) % count]);
    return order;
}

int DriveTypeOfIdentification(const std::string& gv2)
{
    if (Contains(gv2, "AXIS"))
        return kAxisDrive;
    if (Contains(gv2, "SPINDLE"))
        return kSpindleDrive;
    return kAxisDrive;
}

const char* ParameterTableFile(int versionNumber)
{
    return versionNumber < kFirstParPVersion ? "MX1" : "1.PAR";
}

bool SpindleTakesFixedMotorFile(int versionNumber)
{
    return versionNumber < 610 || (versionNumber >= 701 && versionNumber <= 798);
}

std::string FormatPattern(const std::string& pattern, int number)
{
    std::string text = pattern;
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, win::FormatInt(number));
    return text;
}

std::optional<std::string> CatalogueMotorFile(const std::string& gv9, const std::string& pattern)
{
    const size_t dot = gv9.find('.');
    const size_t dash = gv9.find('-');
    if (dot == std::string::npos || dash == std::string::npos || dash < dot)
        return std::nullopt;
    const std::optional<int32_t> number = win::ScanInt(std::string_view(gv9).substr(dot + 1, dash - dot - 1));
    if (!number)
        return std::nullopt;
    return win::Cp1252Upper(FormatPattern(pattern, *number));
}

uint32_t ParseAddress(const std::string& text)
{
    const std::string_view view(text);
    if (view.starts_with("0x") || view.starts_with("0X")) {
        if (std::optional<int64_t> value = win::ScanInt64(view.substr(2), 16))
            return ToAddress(*value);
    }
    if (std::optional<int64_t> value = win::ScanInt64(view, 10))
        return ToAddress(*value);
    return 0;
}

int LoaderRefusal(uint32_t loaderVersion, int hlox2)
{
    switch (loaderVersion) {
    case 1:
    case 2:
    case 5:
        return hlox2 == 0 ? 0 : kStringLoaderNotHlox2;
    case kLoaderHlox2:
        return hlox2 != 0 ? 0 : kStringLoaderNeedsHlox2;
    default:
        return kStringUnknownLoader;
    }
}

std::string LoaderRefusalText(int stringId, const std::string& stringText, uint32_t loaderVersion)
{
    if (stringId == kStringUnknownLoader)
        return stringText + ". (0x" + win::FormatHex(loaderVersion) + ")";
    return stringText;
}

int ImageTypeRefusal(int imageType, uint32_t loaderVersion)
{
    if (imageType == kImageTypeAxis && loaderVersion != 1 && loaderVersion != 2 && loaderVersion != 5)
        return kStringImageNeedsLoader;
    if (imageType == kImageTypeHlox2 && loaderVersion != kLoaderHlox2)
        return kStringImageNeedsHlox2;
    return 0;
}

bool VersionChecksApply(uint32_t loaderVersion, int chkTest, int imageVersion)
{
    return loaderVersion != kLoaderHlox2 && (chkTest == 0 || imageVersion != 0);
}

VersionCheck CheckImageVersion(int imageVersion, uint32_t loaderVersion)
{
    if (imageVersion < kOldestImageVersion)
        return VersionCheck::TooOld;
    uint32_t needed = 5;
    if (imageVersion < 0x500)
        needed = 1;
    else if (imageVersion <= 0xA00)
        needed = 2;
    return loaderVersion == needed ? VersionCheck::Passed : VersionCheck::WrongFamily;
}

std::string TooOldText(const std::string& text55, const std::string& text56, int imageVersion)
{
    return text55 + win::FormatHex(kOldestImageVersion, true) + "\n" + text56 +
           win::FormatHex(static_cast<uint32_t>(imageVersion), true);
}

std::optional<int> BasicOperation(uint32_t loaderVersion, uint32_t driveType)
{
    if (loaderVersion == kLoaderHlox2)
        return 1;
    if (driveType == kAxisDrive || driveType == kSpindleDrive)
        return static_cast<int>(driveType);
    return std::nullopt;
}

int OperationOfDriveTypeChoice(int index)
{
    return index == 0 ? kSpindleDrive : kAxisDrive;
}

SyncFlags SyncFlagsFor(int levelIndex, int operation)
{
    SyncFlags flags;
    const bool programs = AnalysesImage(operation);
    flags.ramTest = levelIndex == 0 || programs ? 1 : 0;
    flags.deviceCheck = programs || operation == 3 || operation == 4 ? 1 : 0;
    return flags;
}

bool AnalysesImage(int operation)
{
    switch (operation) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 9:
        return true;
    default:
        return false;
    }
}

bool KeepsDriveTable(int operationIndex)
{
    return operationIndex == 0 || operationIndex == 1;
}

BootProgRequest_st MakeRequest(int operation, const BootDeviceInfo_st& device, const ImageAnalysis_st& analysis,
                               uint32_t fromAddress, uint32_t toAddress, int chkTest)
{
    BootProgRequest_st request;
    const bool analysed = AnalysesImage(operation);
    request.imageVersion = analysed ? static_cast<uint32_t>(analysis.imageVersion) : 0x401;
    request.loaderType = device.loaderVersion;
    if (device.loaderVersion == kLoaderHlox2) {
        request.imageVersion = operation == kOperationChecksumTest ? 0 : 0x800;
        request.loaderType = 2;
    }
    request.driveFirmwareVersion = device.firmwareVersion;
    request.operation = operation;
    if (operation == kOperationReadMemory) {
        request.fromAddress = fromAddress;
        request.toAddress = toAddress;
    }
    request.programming = analysed ? 1 : 0;
    request.checksumTest = chkTest != 0 || operation == kOperationChecksumTest ? 1 : 0;
    return request;
}

std::string IdentificationSummary(const BootDeviceInfo_st& device)
{
    std::string text = "Version Purix\t\t" + win::FormatUnsigned(device.loaderVersion) + "\r\n";
    text += "Version Soft Drive\t\t" + win::FormatHex(device.firmwareVersion) + " ";
    if (device.driveType == kAxisDrive)
        text += "Axis\r\n\r\n";
    else if (device.driveType == kSpindleDrive)
        text += "Spindle\r\n\r\n";
    else
        text += "Unknown type\r\n\r\n";
    if (device.ramTestResult == 0) {
        text += "Ram Test\t\t\tOK\r\n\r\n";
    } else {
        text += "Ram Test ERROR:\t\t";
        for (unsigned bit = 0; bit < 16; ++bit)
            if (device.ramTestResult & (1u << bit))
                text += "b" + win::FormatUnsigned(bit) + " ";
        text += "\r\n\r\n";
    }
    text += "Device Code Low\t\t0x" + win::FormatHex(device.deviceCodeLow) + "\r\nDevice Code High\t\t0x" +
            win::FormatHex(device.deviceCodeHigh) + "\r\n";
    text += "Device Manufacturer Low\t0x" + win::FormatHex(device.manufacturerCodeLow) +
            "\r\nDevice Manufacturer High\t0x" + win::FormatHex(device.manufacturerCodeHigh) + "\r\n";
    return text;
}

std::string SpeedSearchText(const std::string& text27, int baud)
{
    return text27 + win::FormatInt(baud) + " bps";
}

std::string CountdownText(const std::string& text38, int seconds)
{
    return text38 + win::FormatInt(seconds) + " [s]";
}

int LanguageIndexOf(const std::string& language)
{
    if (language == "CASTELLANO")
        return kLanguageSpanish;
    if (language == "EUSKERA")
        return kLanguageBasque;
    return kLanguageEnglish;
}

std::string FolderOfPath(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace boot
