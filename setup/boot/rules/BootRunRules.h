#pragma once
// The rules of one boot run that need neither a window nor a line: the
// order of the speed search, what the drive's answers mean, the file names,
// the checks of the loader and the image, the operation at level BASIC, the
// request the engine is given and the texts the run writes.
#include "setup/boot/engine/BootRequest.h"
#include "setup/boot/engine/BootWin.h"
#include "setup/boot/engine/ImageAnalysis.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace boot {

// ---- Speed search -------------------------------------------------------------
// The six rates of the list once each, from the link's rate (the first
// entry when the rate is not in the list), going on from the list's start
// after its end.
std::vector<int> SpeedSearchOrder(int linkBaud);
// "AXIS" anywhere gives 1 (axis), else "SPINDLE" 2 (spindle), else 1.
int DriveTypeOfIdentification(const std::string& gv2);
inline constexpr int kAxisDrive = 1;
inline constexpr int kSpindleDrive = 2;

// ---- Files ------------------------------------------------------------------------
// The drive's parameter table: "MX1" below version 303, "1.PAR" from it.
const char* ParameterTableFile(int versionNumber);
inline constexpr int kFirstParPVersion = 303;
// The PC's copy of the table: "TMP.TMP" in the program folder's "TMP\".
inline constexpr const char* kTableCopyFolder = "TMP\\";
inline constexpr const char* kTableCopyName = "TMP.TMP";
inline constexpr const char* kMotorDriveFile = "1.MOT";
inline constexpr const char* kChangeLogFile = "changelog.html";

// The motor file is offered only above this drive version.
inline constexpr int kMotorFileAfterVersion = 600;
inline constexpr const char* kSpindleFixedMotorFile = "DQ3.MOT";
inline constexpr const char* kSpindleCataloguePattern = "dq3_lht_dq5_dw2_%d.mot";
inline constexpr const char* kAxisCataloguePattern = "mqb_mqa_%d.mot";
// A spindle drive below 610, or of 701 to 798, takes the fixed motor file.
bool SpindleTakesFixedMotorFile(int versionNumber);
// The catalogue name from a GV9 value: the number between its first '.'
// and its first '-' (read as "%d") put into the pattern, all upper case.
// Empty when either mark is missing, the '-' comes first, or no number
// starts there.
std::optional<std::string> CatalogueMotorFile(const std::string& gv9, const std::string& pattern);
// The "%d" of a pattern replaced by a number.
std::string FormatPattern(const std::string& pattern, int number);

// ---- Memory range of operation 5 -----------------------------------------------
// "0x%x", else "0X%x", else "%lu"; 0 when none gives a value. A number
// beyond 32 bits gives 0xFFFFFFFF; a negative one is taken modulo 2^32.
uint32_t ParseAddress(const std::string& text);

// ---- Checks of the loader and the image -------------------------------------------
inline constexpr uint32_t kLoaderHlox2 = 17;
// The string of a refused loader version, 0 when it is taken: 1, 2 and 5
// without the HLox2 flag, 17 with it.
int LoaderRefusal(uint32_t loaderVersion, int hlox2);
// The text of a refused loader: the string, and ". (0x%x)" for an unknown one.
std::string LoaderRefusalText(int stringId, const std::string& stringText, uint32_t loaderVersion);
// The string of an image type the loader does not take, 0 when it passes.
int ImageTypeRefusal(int imageType, uint32_t loaderVersion);
// Whether the version checks apply: not with loader 17, and with the
// checksum-test setting only for an image that carries a version.
bool VersionChecksApply(uint32_t loaderVersion, int chkTest, int imageVersion);
inline constexpr int kOldestImageVersion = 0x304;
enum class VersionCheck { Passed, TooOld, WrongFamily };
// Below 0x304 too old; below 0x500 the image needs loader 1, up to 0xA00
// loader 2, above it loader 5.
VersionCheck CheckImageVersion(int imageVersion, uint32_t loaderVersion);
// The box of an image that is too old: text 55, "304", a line break, text
// 56 and the image's version in upper-case hexadecimal.
std::string TooOldText(const std::string& text55, const std::string& text56, int imageVersion);

// ---- The operation ---------------------------------------------------------------
// At level BASIC: 1 with loader 17, else the drive type of the
// identification when it is axis (1) or spindle (2); empty when the user
// has to choose. Any other type byte is taken as unknown.
std::optional<int> BasicOperation(uint32_t loaderVersion, uint32_t driveType);
// The choice the user makes at level BASIC when the drive does not say.
inline constexpr const char* kDriveTypeCaption = "selecciona tipo";
inline constexpr const char* kDriveTypeEntries[] = {"asincrono", "sincrono"};
// "asincrono" is a spindle (operation 2), "sincrono" an axis (1).
int OperationOfDriveTypeChoice(int index);

struct SyncFlags {
    int ramTest = 0;
    int deviceCheck = 0;
};
// RAM test at level BASIC, and for operations 1, 2, 6, 7, 9 at the other
// levels; the device check for 1, 2, 3, 4, 6, 7, 9.
SyncFlags SyncFlagsFor(int levelIndex, int operation);
// Operations that analyse the image first.
bool AnalysesImage(int operation);
// Whether the table and motor file steps belong to a list index: the
// first two entries only.
bool KeepsDriveTable(int operationIndex);

// The request the engine is given.
BootProgRequest_st MakeRequest(int operation, const BootDeviceInfo_st& device, const ImageAnalysis_st& analysis,
                               uint32_t fromAddress, uint32_t toAddress, int chkTest);

// ---- Texts the run writes ----------------------------------------------------------
// The identification summary of the device pane.
std::string IdentificationSummary(const BootDeviceInfo_st& device);
// "<text> %d bps" of the speed search.
std::string SpeedSearchText(const std::string& text27, int baud);
// "<text>%d [s]" of the count-down.
std::string CountdownText(const std::string& text38, int seconds);
inline constexpr int kCountdownSeconds = 7;
// The language index of the engine from the Language setting.
int LanguageIndexOf(const std::string& language);

// ---- Working folder -------------------------------------------------------------------
// The engine's record holds a working folder of at most this many
// characters; a longer one is refused before the run starts.
inline constexpr size_t kMaxWorkingFolder = 259;
// The folder of a file's path with its trailing separator ("" for a bare name).
std::string FolderOfPath(const std::string& path);

}  // namespace boot
