#pragma once
// The information object: the one entry through which every window reaches
// the drives, the connection, the settings, the texts, the folders and the
// progress tasks, and through which every read or write of drive data goes.
// It holds no data: the state lives in the process-wide variables declared
// below (and in Tasks.h and TextTables.h), and every operation is static, so
// any code on any thread reaches the same state. One instance lives in the
// application object; its destructor is the core's shut-down.
//
// The class is declared once, here, in groups by subject; each group says
// which file defines it. Code of a new subject adds its group (and its
// NvTarvikInfo_<Subject>.cpp) rather than a second class.
#include "platform/vcom/ModbusDriveMap.h"
#include "platform/win/locks.h"
#include "platform/win/window.h"
#include "setup/core/PrintService.h"
#include "setup/core/Settings.h"
#include "setup/core/Tasks.h"
#include "setup/core/TextTables.h"
#include "setup/model/DriveArray.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CCommandList;
class CErrorGroupList;
class CGroupList;
class CGrupoMensajes;
class CHardware;
class CItemRegulador;
struct DescriptorLoadResult;
struct ParameterFileFaults;
class CListaGruposMensajes;
class CMotorList;
class NvMicroAddressList;
class NvTableInfo;
struct NvTableBlockInfo;
class DriveDataServices;
class ShellServices;
struct ItemsFileResult;
namespace win {
class TextWriter;
}  // namespace win
namespace vcom {
struct ModbusMapEntry;
}  // namespace vcom

// ---- Application notification codes -----------------------------------------
// The wParam of WM_APPNOTIFY (win::WM_APPNOTIFY, 2024); lParam is the argument.
enum AppNotifyCode : uint32_t {
    APPN_CONNECTION = 35000,
    APPN_ACCESSLEVEL = 35001,
    APPN_VALUESREAD = 35002,
    APPN_LANGUAGE = 35003,
    APPN_COMMANDDONE = 35004,
    APPN_COMMANDERROR = 35006,
    APPN_UPDATEVIEWS = 35007,
    APPN_SHOWSTATUS = 35008,
    APPN_STOPSTATUS = 35009,
    APPN_DC1DONE = 35010,
    APPN_REREADPARAMS = 35011,
    APPN_CLOSEOPSTATUS = 35012,
    APPN_GV11STARTED = 35013,
    APPN_GV11DONE = 35014,
    APPN_SCOPEGRAPH = 35016,
    APPN_MODELTYPE = 35017,
    APPN_GC1STARTED = 35018,
    APPN_GC1DONE = 35019,
    APPN_ACTIVESET = 35020,
    APPN_GC4DONE = 35022,
    APPN_TASKSCHANGED = 35023,
};

// Connection status (g_ConnStatus).
enum ConnectionStatus : int {
    kDisconnected = 0,
    kConnected = 1,
    kBootInProgress = 2,
    kConnecting = 3,
};

// ---- Operations the information object calls on the connection code ---------
// Ending and starting a connection, closing a drive's link and broadcasting
// a notification belong to the connect worker, the communication wrappers and
// the notification code. The settings and the shut-down reach them through
// this interface, which a test installs as a recorder; while none is
// installed the core's own Disconnect, ConnectWithSettings, CloseDrive and
// Notify are called.
class ConnectionServices {
public:
    virtual ~ConnectionServices() = default;
    // Ends the connection; returns after a running connect worker has ended.
    virtual void Disconnect() = 0;
    // Starts a connection with the settings in force; 0 when it cannot start
    // (Speed is not a number), else 1.
    virtual int ConnectWithSettings() = 0;
    // Closes the link of a drive of the array.
    virtual void CloseDrive(int drive) = 0;
    // Posts the notification to the main frame and the drive's windows and
    // runs the core's own reaction: NvTarvikInfo::Notify unless replaced.
    virtual void Notify(uint32_t code, win::LPARAM argument);
};

// ---- Connect run -------------------------------------------------------------
// The values of g_ConnState. 6 and 15 are never entered.
enum ConnectState : int {
    CS_START = 0,
    CS_FIND_BAUD = 1,
    CS_TRY_BAUD = 2,
    CS_IDENTIFY = 3,
    CS_FOLDER = 4,
    CS_READ_TABLE = 5,
    CS_LOAD = 7,
    CS_MC_OPTION = 8,
    CS_HARDWARE = 9,
    CS_ACCESS = 10,
    CS_HV5 = 11,
    CS_FINISH = 12,
    CS_END = 13,
    CS_BUSY = 14,
};

// Results of the communication wrappers that are the program's own.
inline constexpr int kRefusedWriteCode = 3618;  // WriteVar of MP48
inline constexpr int kWrapperFailed = -1;       // OpenDrive protocol, WriteRegisterFile
// Registers of a positioning-table block, and where block i starts.
using vcom::modbus::kTableBlockStride;
using vcom::modbus::kTableBlockWords;
using vcom::modbus::kTableFirstRegister;

// ---- Command classes (NvTarvikInfo::IsCommandEnabled) -------------------------
// 0-11 are the document templates; any class not named here follows the
// default rule (not in boot mode, items loaded).
enum CommandClass : int {
    CC_DOC_0 = 0,    // parameter view
    CC_DOC_1 = 1,    // variable view
    CC_DOC_2 = 2,    // oscilloscope
    CC_DOC_3 = 3,    // motion-program debugger
    CC_DOC_4 = 4,    // error view
    CC_DOC_5 = 5,    // memory view
    CC_DOC_6 = 6,    // positioning-table editor
    CC_DOC_7 = 7,    // axis configuration
    CC_DOC_8 = 8,    // axis adjustment
    CC_DOC_9 = 9,    // cam editor
    CC_DOC_10 = 10,  // parameter wizard
    CC_DOC_11 = 11,  // configuration wizard
    CC_GENERATOR = 102,
    CC_DAOUTPUT = 103,
    CC_DIRECTACCESS = 105,
    CC_WATCH = 106,
    CC_DIGITALIO = 107,
    CC_OPSTATUS = 108,
    CC_DISCONNECTED = 111,  // boot command
    CC_COMMANDBAR = 201,
    CC_STATUSBAR = 202,
    CC_OFFLINE = 203,       // offline device selection
    CC_HARDSOFT = 204,
    CC_FILETRANSFER = 206,  // drives that transfer whole drive files
    CC_ONLINE = 207,        // drives whose files go item by item
};

class NvTarvikInfo {
public:
    // ---- Life of the object (NvTarvikInfo.cpp) --------------------------------
    NvTarvikInfo();
    // Shut-down, in this order: the stop flag is set (no more error boxes, the
    // connect worker ends at its next check) and waiting prompts are
    // cancelled; the connection lock is awaited without limit (pumping on the
    // user-interface thread) and released, so a running connect worker has
    // ended; every drive's link is closed, index 0 upwards; last the task
    // ticker is stopped and joined, so no task added by the worker on its way
    // out can start it again.
    virtual ~NvTarvikInfo();
    NvTarvikInfo(const NvTarvikInfo&) = delete;
    NvTarvikInfo& operator=(const NvTarvikInfo&) = delete;

    // Back to the state at program load: default settings, empty baud list,
    // texts and drive array, no tasks, no ticker, status 0. For tests, which
    // start up many times in one process.
    static void ResetProcessState();

    // Not owned; null removes them.
    static void SetConnectionServices(ConnectionServices* services);

    // ---- Settings (NvTarvikInfo.cpp; the classes are in Settings.h) -----------
    // Start-up: the program folder, the user and communication settings of
    // Config\Tarvik.ini, the baud list, the language library and the text
    // tables, the access words and passwords, and one drive record, current.
    static int LoadSettings();
    // Exit: writes sections USER and COM back to Config\Tarvik.ini in one
    // replacement of the file; the baud list, the passwords and the other
    // sections are not written. 1 when saved; else 0, the file stays as it
    // was and a box names it and the system's reason.
    static int SaveSettings();
    // Appends the SPEED of sections COM_SPEED_0, COM_SPEED_1 ... up to the
    // first missing or 0 one to g_BaudRates; returns 1.
    static int LoadBaudList();
    // CONFIG\LIV.SER into g_PassSettings: 1 when all of it was read; 0 when it
    // cannot be opened (the passwords stay) or is damaged (what was read whole
    // is taken, the rest stays).
    static int LoadPasswords();
    // The result of the preferences sheet. When the serial settings changed
    // the connection is restarted with them (while connected) and they are
    // stored; a Speed that is not a number is refused with a box, and the
    // communication settings and the connection then stay as they were. The
    // user settings are applied either way: a new language shows a box (it
    // takes effect at the next start), a change of ViewUpperLevelParAndVars
    // notifies APPN_UPDATEVIEWS, a new WorkDir becomes the last folder. False
    // when the communication settings were refused.
    static bool ApplyPreferences(CComSettings com, CMMISettings mmi);

    // Copies of the settings in force, and their replacement, under
    // g_SettingsLock.
    static CComSettings GetComSettings();
    static void SetComSettings(const CComSettings& settings);
    static CMMISettings GetMmiSettings();
    static void SetMmiSettings(const CMMISettings& settings);
    static CAccessWords GetAccessWords();

    // ---- Paths, folders and waiting (NvTarvikInfo.cpp) ------------------------
    // A program path ("DESCRIP\0602\PAR.DSC") below the program folder,
    // resolved on the file system (separators and case, platform/win/paths.h).
    static std::string GetFullPath(const std::string& relative);
    // The program folder, without a trailing separator.
    static std::string GetAppDirectory();
    static std::string GetLastFolder();
    static void SetLastFolder(const std::string& folder);
    // The folder part of a file's path, with its trailing separator (and a
    // drive letter "C:" when the path has one); a path without a folder gives
    // just its drive, a bare name an empty text. '/' and '\' both separate.
    static void SetLastFolderFromPath(const std::string& path);
    // Returns after ms milliseconds; on the user-interface thread its windows
    // keep working meanwhile, and close requests taken meanwhile are dropped.
    static void WaitPumping(uint32_t ms);

    // ---- Drives, connection status and settings in force (NvTarvikInfo.cpp) --
    // A drive is an index of g_Drives. Every accessor checks it: an index that
    // names no drive gives null, 0, 1 for GetJP15Class, or an empty text.
    static int GetCurrentDrive();
    static win::WindowId GetMainWindow();
    static void SetMainWindow(win::WindowId window);
    static CGroupList* GetGroups(int drive);
    static CCommandList* GetCommands(int drive);
    static int GetAccessLevel(int drive);
    static int GetDriveKind(int drive);
    static int IsAsynchronousMotor(int drive);
    static std::string GetSoftwareVersion(int drive);
    static int GetJP15Class(int drive);
    static CHardware* GetHardware(int drive);
    static std::string GetHardwareReference(int drive);
    static float GetRatedCurrent(int drive);
    static void SetHardwareInfoText(int drive, const std::string& text);
    // The information text, only when the drive's items hold RV7.
    static std::string GetHardwareInfoText(int drive);
    static CMotorList* GetMotors(int drive);
    // 1 when the catalogue holds motors of the drive's motor kind.
    static int HasMotorsOfKind(int drive);
    static CErrorGroupList* GetErrorGroups(int drive);
    static CGrupoMensajes* GetWarningTexts(int drive);
    static CListaGruposMensajes* GetDriveTexts(int drive);
    static NvMicroAddressList* GetFirmwareSymbols(int drive);
    static NvMicroAddressList* GetBootSymbols(int drive);
    static int GetConnectionStatus();
    // Only stores the status; nothing is notified.
    static void SetConnectionStatus(int status);
    static int GetActiveAxis();
    static int GetMaxAxis();
    static int GetViewUpperLevel();
    static int GetZoomSettings();
    static int GetOscInitMode();
    static int GetBootType();

    // ---- Language library and text tables (NvTarvikInfo_TextTables.cpp) ------
    // The library of the Language setting (its case ignored) becomes the one
    // in use when the program can start with it (LanguageLibrary::
    // CanStartWith); otherwise the first such library of kFallbackLanguages
    // does, that language becomes the setting, and LastLanguageOutcome()
    // holds the box text that says why. Then the language file of the
    // language in use is read: 1 when it was, 0 when it was not, and 0 when
    // no library could be used (the one in use stays; nothing else loads).
    static int LoadLanguage();
    // The communication error file of the Language setting; 1 read, 0 not.
    static int LoadCommErrorTexts();
    // Every line of a text file below the program folder to ParseTextLine,
    // for one file kind (DescriptorFileKind, setup/model/DescriptorLoader.h).
    // Kind 6 fills g_Texts; every other kind fills the current drive through
    // the model's own reader. 1 when the file was read, 0 when it cannot be
    // opened or its kind needs a current drive and there is none. Lines are
    // read whole, whatever their length. A kind-6 file with lines that are no
    // text lines is recorded (TextTables.h) for ReportDamagedTextFiles.
    static int LoadTextFile(const std::string& relativePath, int kind);
    // One box, owned by the main window, naming each language or error file
    // read with lines that are no text lines: the file, its first such line
    // and their count. Nothing when there was none; each is told once. The
    // shell calls it when its window is up.
    static void ReportDamagedTextFiles();
    // One line, cut before its first line feed. A line holding ';' anywhere,
    // or no comma, is skipped; kind 6 goes to g_Texts, the others to the
    // current drive (nothing when there is none).
    static void ParseTextLine(const std::string& line, int kind);
    // A table of g_Texts, or null.
    static const CGrupoMensajes* GetTextTable(int table);
    // A text of a table; empty when the table or the index is missing.
    static std::string GetText(int index, int table);
    static std::string GetText(TextRef text) { return GetText(text.index, text.table); }
    // The tool flags of the current drive from a TOOLS.DSC line (set true), or
    // all cleared (set false).
    static void SetToolFlags(bool set, const std::string& line);

    // ---- Descriptor, items and PLC error files (NvTarvikInfo_Descriptors.cpp) -
    // Over the readers of ItemsFile.h, DescriptorFileSet.h and
    // setup/model/PlcErrorsFile.h, for the current drive in the Language
    // setting; with no current drive nothing is read and the result is a
    // failure.
    // One items file; 1 read, 0 failed (result, when given, says where).
    static int ReadItemsFile(const std::string& path, ItemsFileResult* result = nullptr);
    // paths[0] the main file, paths[1] its overlay; 1 read, 0 failed
    // (result->badFile names the failing file).
    static int ReadItemsFiles(const std::vector<std::string>& paths, ItemsFileResult* result = nullptr);
    // True when the version folder holds every file the current drive's
    // load needs; missing then is empty, else it holds their full paths.
    static bool CheckDescriptorFiles(const std::string& folder, std::vector<std::string>& missing);
    // missing gets the full path of every program path in files that names
    // no file; true when none is missing.
    static bool FindMissingFiles(const std::vector<std::string>& files, std::vector<std::string>& missing);
    // The PLC Errors Definition File into the current drive's two maps; 1
    // read, 0 when it is missing or of the wrong type (the maps stay).
    static int ReadPlcErrorsFile(const std::string& path);

    // ---- Printing (NvTarvikInfo_Printing.cpp; the service is in PrintService.h)
    // Not owned; null removes it.
    static void SetPrintService(PrintService* service);
    static PrintService* GetPrintService();
    // Writes the current drive's parameter list to TMP\PARS.TXT (a date
    // line, the drive header while connected, the parameter table with group
    // headers) and hands that file to the print service.
    static PrintResult PrintParameters();
    // The drive header of the print file: a heading, the eight label lines of
    // the current drive's hardware data, an empty line.
    static void WritePrintHeader(win::TextWriter& file);
    // A text of a table of the current drive's hardware texts; empty when the
    // table or the text is missing.
    static std::string GetDriveText(int table, int index);
    // "label = value"; a label with ':' is cut before it and gives
    // "label= value".
    static void WriteLabelLine(win::TextWriter& file, const std::string& label, const std::string& value);

    // ---- Motor file and extensions (NvTarvikInfo_Extensions.cpp; the table is
    // in Extensions.h, the markers in MotorFileMarkers.h) ---------------------
    // Uploads the drive's motor file to TMP\TMP.TMP and reads its markers
    // into the drive's motor catalogue (ReadMotorFileMarkers). 1 read; 0 when
    // the upload failed or the uploaded file cannot be read (the catalogue
    // then stays as it was).
    static int ReadMotorFile(int drive);
    // DESCRIP\EXTENSIONES.TXT into g_Extensions, which is emptied first; 1
    // read, 0 when the file cannot be opened (the table stays empty).
    static int LoadExtensions();
    // extensions is emptied, then gets the extension of every entry of
    // g_Extensions with flag 7 set, in table order.
    static void GetActiveExtensions(std::vector<std::string>& extensions);

    // ---- Communication with the drive (NvTarvikInfo_Comms.cpp) ----------------
    // The only calls of the communication library (platform/vcom/VCom.h).
    // Each returns the library's code unchanged (0 done) and never retries,
    // closes the port or changes the connection status. A failure is
    // reported in one box: "<ERROR %d>..." (see each wrapper) followed
    // directly by the code's text from text table 0, caption "Error", OK and
    // the information icon, owned by the main frame, shown only while the
    // main frame is a live window and the stop flag is clear.
    //
    // From the drive's serial settings: protocol 0/1 native, 2 Modbus RTU,
    // 3 Modbus ASCII (then the name map is handed to the library); -1 for
    // any other protocol (no box). Box "<ERROR %d><PORT %d>".
    static int OpenDrive(int drive);
    // Box "<ERROR %d>", except for code 1000 (silent).
    static int CloseDrive(int drive);
    // Box "<ERROR %d><%s>" (code, name) only when report is set. On a
    // motion-controller drive four-decimal items are scaled by PP76.
    static int ReadVar(int drive, const std::string& name, std::string& value, bool report);
    // A name that begins with MP48 after leading blanks is refused with
    // kRefusedWriteCode, silently.
    static int WriteVar(int drive, const std::string& name, const std::string& value, bool report);
    // buffer receives the hexadecimal text, *length the bytes delivered.
    static int ReadDomain(int drive, const std::string& name, std::string& buffer, int* length);
    // %V28: the request written, then the value read.
    static int ReadMemory(int drive, const std::string& request, std::string& value);
    // Channel 0: %V1 = first, %V5 = second; channel 1: %V3, %V7; any other
    // channel does nothing (0).
    static int WriteChannel(int drive, int channel, const std::string& first, const std::string& second);
    // Register numbers counted from 1. Box "<ERROR %d><ModbusID %d>".
    static int ReadRegisters(int drive, int address, uint16_t* values, int count);
    static int WriteRegisters(int drive, int address, const uint16_t* values, int count);
    // Drive files, with a progress task while the transfer runs (its text
    // chosen by the file's extension; a WriteTab of a file of no listed kind
    // gets a text id of its own, without text, so it is never refused as a
    // second task). The progress callback and the task are removed after
    // every transfer. Box "<ERROR %d><%s><%s><%s>" (ReadTab only when report
    // is set).
    static int ReadTab(int drive, const std::string& localDir, const std::string& remoteName,
                       const std::string& localName, bool report);
    static int WriteTab(int drive, const std::string& localDir, const std::string& localName,
                        const std::string& remoteName);
    // ReadTab into the program folder's TMP\ (created when missing) after
    // removing TMP\<localName>, so a failed upload leaves no earlier copy to be
    // read as this one. The library's code, or kLocalFileError when the old
    // copy cannot be removed (nothing is transferred).
    static int ReadTabIntoTmp(int drive, const std::string& remoteName, const std::string& localName, bool report);
    // "*.EXT" of every active extension into "<baseName>.<ext>", silently;
    // arrived lists the local names that came. 0.
    static int ReadAllTables(int drive, const std::string& localDir, const std::string& baseName,
                             std::vector<std::string>* arrived);
    // The boot register file (RegisterFile.h) written in runs of at most 16
    // consecutive registers and read back; 0 done, -1 on any failure. A file
    // of more than kMaxRegisterFileEntries entries is refused before
    // anything is written.
    static int WriteRegisterFile(int drive, const std::string& path);
    // The library's progress callback: posts the tasks-changed notification; 0.
    static int TransferProgress(int done, int total);
    // The library's name map on Modbus links: 0 with entry filled, -1 for a
    // name without registers. An item of length n bytes takes (n + 1) / 2
    // registers and at least one, so a one-byte item takes one.
    static int MapModbusName(int drive, const char* name, vcom::ModbusMapEntry* entry);

    // ---- Connection run (NvTarvikInfo_Connect.cpp) ----------------------------
    // Speed of the settings parsed with "%d": 0 when it is not a number or
    // StartConnect refuses the settings (nothing starts), else 1.
    static int ConnectWithSettings();
    // Sizes the drive array to MaxAxis, picks the current drive from the
    // node, stores the serial settings in it and starts the connect worker
    // (the connection lock is taken for it before this returns); 0 at once.
    // With MaxAxis 0 or 1 there is one drive, drive 0, and node is only its
    // address. -1 and nothing changed when MaxAxis is above 1 and node is
    // not 1..MaxAxis, while an earlier run still goes, or when no thread can
    // be had.
    static int StartConnect(int port, int protocol, int connection, int baud, int node);
    // The worker's body for a caller of its own: takes g_ConnLock, runs the
    // steps until CS_END or the stop flag, releases it. 0.
    static uint32_t ConnectThreadProc(void* ignored);
    // One step of the run (ConnectState); sets g_ConnState to the next.
    // taskHandle is the step's progress task (0 none). A value that is no
    // step ends the run (status 0).
    static void RunConnectState(int state, uint32_t taskHandle);
    // Stop flag; the worker's prompts are cancelled while it waits (pumping)
    // for the connection lock, so a running worker ends after its step;
    // status 0, APPN_CONNECTION (0), closes the current drive. 1.
    static int Disconnect();
    // Loads the drive's descriptor set (under g_ReloadLock, g_Reloading
    // set) and, when readValues and the load succeeded, its parameter values
    // by its read mode. reloadArg is not used: every load reads the whole set.
    // True when the descriptors loaded; outcome, when given, gets the load's
    // result (what failed).
    static bool ReloadDrive(int drive, bool readValues, bool reloadArg, DescriptorLoadResult* outcome = nullptr);
    // True while a connect worker thread exists (running or not yet joined).
    static bool IsConnectWorkerRunning();
    // Joins a worker whose run has ended; nothing while one still runs. The
    // shut-down calls it after its wait for the connection lock.
    static void JoinConnectWorker();
    // Ends a running worker as Disconnect does (without closing anything or
    // notifying) and joins it.
    static void StopConnectWorker();
    // The family the hardware reference (GV9) and the identification (GV2)
    // name, searched case-sensitively; KEL when they name none.
    static int FamilyOfIdentification(const std::string& hardware, const std::string& identification);
    // Level 0-3 of a GV8 answer 1-4 (blanks around it allowed); -1 for any
    // other text.
    static int AccessLevelOfGV8(const std::string& value);
    // Level 0-3 of a drive access code as GV7 gives it ("5817" ... "3961");
    // -1 for any other text.
    static int AccessLevelOfCode(const std::string& code);

    // ---- Parameters (NvTarvikInfo_Parameters.cpp) -----------------------------
    // Validates, stores, writes (while connected), restores on failure, reads
    // MP1 back, notifies APPN_VALUESREAD (100); value is the caller's text
    // (scaled form), set back to the old value when refused. On BEX and BEXi
    // drives a gear ratio that overflows the drive's scaling is then warned
    // of. Nothing happens while a reload rebuilds the drive's descriptors.
    static void SetParameter(int drive, std::string& value, const std::string& mnemonic, int set);
    // Whether a write that failed with this code may still have reached the
    // drive (no answer, damaged answers, the line lost).
    static bool IsWriteOutcomeUnknown(int code);
    // Writes a parameter's raw text under its drive name ("PP159.3"),
    // reporting a failure. When the outcome is unknown the parameter is read
    // back (silently): the copy takes what the drive holds, or "-" when that
    // read fails too, and APPN_VALUESREAD (100) tells the windows. SetParameter
    // and the parameter view write through here. Returns the write's code.
    static int WriteParameterValue(int drive, const std::string& name, const std::string& raw);
    // 1 with out = the scaled value text of that set; 0 when no such
    // parameter (out untouched).
    static int GetParameterText(int drive, std::string& out, const std::string& mnemonic, int set);
    // The raw value of that set, read from its raw text: 0; -1 (out
    // untouched) when no such parameter or the set holds no number.
    static int GetParameterValue(int drive, int32_t* out, const std::string& mnemonic, int set);
    // Parameters, then variables, then commands.
    static bool HasItem(int drive, const std::string& mnemonic);
    static CItemRegulador* FindItem(int drive, const std::string& mnemonic);
    // Sets 0-7 (another changes nothing); notifies APPN_ACTIVESET with the
    // current drive in the high word and the set in the low word.
    static void SetActiveSet(int drive, int set);
    static int GetActiveSet(int drive);
    // "PP159.2" -> "PP159", 2; no '.' -> set 0; a suffix that is not a
    // number -> the whole text, set unchanged. 0.
    static int SplitSetSuffix(const std::string& text, std::string& name, int& set);
    // Runs a drive command through the main frame's command bar (the shell's
    // RunDriveCommand); true when it was started.
    static bool RunCommand(const std::string& mnemonic);
    static int RunGC1(int drive);
    // After a motor choice: GC10 or a write of GV10, by family and version.
    static void InitMotorParameters(int drive, const std::string& motor);

    // ---- Access levels and service words (NvTarvikInfo_Access.cpp) ------------
    // Stores the level and the access code in force that goes with it,
    // notifies APPN_ACCESSLEVEL (0) and updates the main frame's controls;
    // nothing when the level is already the drive's or is not 0-3. code is
    // not used.
    static void SetAccessLevel(int drive, int level, const std::string& code = {});
    // The access code of a level (0-3) by family kind; level 3 outside the
    // motion-controller families keeps current.
    static std::string AccessCodeOfLevel(bool mcFamily, int level, const std::string& current);
    // The one-byte level-0 code of the drives outside the motion-controller
    // families (a setting, CAccessWords::Level0Code).
    static std::string Level0AccessCode();
    // Level 1 replaces the level-1 password, any other level but 0 the
    // level-2 one; in memory only.
    static void SetPassword(int level, const std::string& text);
    static void CheckLogicBootCode(const std::string& typed);
    static int IsLogicBootEnabled();
    static void CheckServiceWord(const std::string& typed);
    static int IsServiceMode();

    // ---- Positioning table (NvTarvikInfo_PositionTable.cpp; the 1.BEX text is
    // in PositionTableFile.h) ---------------------------------------------------
    // Native links move the drive file 1.BEX (through TMP\TMP.BEX), Modbus
    // links twelve registers a block at kTableFirstRegister +
    // kTableBlockStride x block. 1 done (also for a protocol outside 0-3:
    // nothing is done), 0 failed (also for a drive index of no drive).
    // Native: the file is read into a copy of the table, which replaces the
    // table only when the whole file was read; blocks 0-15 are then marked in
    // step. A file without a "PARA[" line fails. Modbus: blocks already read
    // keep their new values when a later one fails; each is marked in step.
    static int ReadPositionTable(int drive, NvTableInfo& table);
    // Native: blocks 0-15 in 1.BEX, marked in step when it went through.
    // Only they fit the file: unsent, when given, receives the blocks beyond
    // them that are not in step with the drive and not empty (whatever the
    // result; empty on Modbus). Modbus: only the blocks not in step.
    static int WritePositionTable(int drive, NvTableInfo& table, std::vector<int>* unsent = nullptr);
    // The listed blocks' registers, in list order; the in-step flags are left
    // alone. A list naming a block outside 0-127 writes nothing (0).
    static int WritePositionRows(int drive, const std::vector<int>& blocks, NvTableInfo& table);
    // The twelve-word register image of a block (kTableBlockWords words); 0.
    // Reals are cut toward zero and saturate at the 32-bit range.
    static int PackRow(const NvTableBlockInfo& block, uint16_t* words);
    // The high byte of w11 as the counter flag and the jump block (current
    // firmware) or as the counter flag in bit 8 alone (BEX up to version 102,
    // BEXi of version 0 or less); the reads choose by the drive. 0.
    static int UnpackRow(const uint16_t* words, NvTableBlockInfo& block);
    static int UnpackRowOld(const uint16_t* words, NvTableBlockInfo& block);

    // ---- Reading all parameters (NvTarvikInfo_ReadParameters.cpp) -------------
    // which: 0 the value, 1 the second value, 2 both. Each read that takes
    // time shows a progress task (string 50100) while it runs; both drive
    // reads end at once, without APPN_VALUESREAD, when the status is 0.
    //
    // "mnemonic[.set] value" lines (trimmed; empty lines and lines holding
    // ';' skipped) into the drive's values. Empty path: TMP\TMP.TMP. 1 read;
    // 0 when the file cannot be opened, the drive does not exist, or the file
    // holds a line of no parameter form or a value its parameter cannot hold
    // (ParameterFileCheck.h): then nothing of it is taken, and faults, when
    // given, tells what was found.
    static int LoadParameterTextFile(int drive, const std::string& path, int which,
                                     ParameterFileFaults* faults = nullptr);
    // Reads %V30 and applies each text to the drive (not to the current one)
    // until a text repeats the first or the second empty text in all came,
    // pausing 50 ms (pumping) between reads; then APPN_VALUESREAD (100). A
    // failed read, the stop flag, status 0 or kMaxStreamReads reads end it
    // without the notification.
    static void ReadParameterStream(int drive);
    // A drive's table fits a few dozen texts; a stream that never ends is
    // given up after this many reads, so its caller (often the connect
    // worker, holding the connection lock) always returns.
    static constexpr int kMaxStreamReads = 4096;
    // Every whole line (up to a line feed), trimmed, applied to the current
    // drive's values; a last part without its line feed is not applied.
    static void ApplyParameterLines(const std::string& text);
    // Every parameter of every group, a parameter with sets as .0 to .7
    // under its own kind letter; a failed read stores "-". The first failure
    // of each code is shown in a box that asks whether to go on, the later
    // ones are counted and listed in one box at the end (ReadFailureReport);
    // a lost link is reported and ends the read without APPN_VALUESREAD.
    // The stop flag, and the user's No in that box, end it with
    // APPN_VALUESREAD (100), as does the end. False only after that No.
    static bool ReadAllParameters(int drive, int which);
    // The current drive's parameter table, without group headers.
    static void WriteParameterTable(win::TextWriter& file);
    // IDN=value lines of the current drive into "mnemonic value" lines
    // (written through a temporary file; '[' and ';' lines skipped, lines
    // that name no parameter skipped). 1 when the whole file was converted;
    // 0 when there is no current drive, a file cannot be opened or written,
    // or at a line that begins with a letter. A 0 leaves no target file (a
    // target that is the source stays as it was).
    // mnemonicForm, when given, tells the two 0s at a letter line apart: true
    // when the file's first data line is in mnemonic form (the file needs no
    // conversion), false for a file that failed or stopped part-way.
    static int ConvertIdParameterFile(const std::string& source, const std::string& target,
                                      bool* mnemonicForm = nullptr);

    // ---- Notifications and window slots (NvTarvikInfo_Notify.cpp) -------------
    // Posts WM_APPNOTIFY (code, argument) to the main frame; then, when there
    // is a current drive, to the live windows of its document slots 0-11 and
    // tool slots 2-11 in slot order (never to the boot window), and runs
    // OnNotify on the calling thread, so on the user-interface thread the
    // core's reaction is over before any window sees the code. Any thread.
    static void Notify(uint32_t code, win::LPARAM argument);
    // The core's own reaction to a code, always on the current drive (none:
    // nothing). Only Notify calls it.
    static void OnNotify(uint32_t code, win::LPARAM argument);
    // A window enters its handle in its slot when it is created and 0 when it
    // is destroyed; the main frame's controls are then updated. A drive or a
    // slot that does not exist changes nothing. Tool slot 11 is the boot
    // window's, one for all drives (g_hBootWnd; the drive is not looked at).
    static void SetDocWindow(int drive, int slot, win::WindowId window);
    static void SetToolWindow(int drive, int slot, win::WindowId window);
    // Not owned; null removes them (CoreServices.h).
    static void SetShellServices(ShellServices* services);
    static void SetDriveDataServices(DriveDataServices* services);
    static ShellServices* GetShellServices();
    static DriveDataServices* GetDriveDataServices();

    // ---- Command-enable rules (NvTarvikInfo_CommandEnable.cpp) ----------------
    // 1 when the command class (CommandClass) is available for the drive,
    // else 0. Classes 111, 203 and 207 read the connection status alone; any
    // other needs a drive index of the array. No side effects; the drive's
    // items count as not loaded while a reload runs.
    static int IsCommandEnabled(int drive, int commandClass);

    // ---- Offline drive (NvTarvikInfo_Offline.cpp; the family table is in
    // FamilyCapabilities.h) ---------------------------------------------------
    // The device-selection dialog from the current drive. OK: the family's
    // serial defaults go into the communication settings, the offline drive
    // is opened, the status becomes 0 and APPN_CONNECTION (0) is notified; 1.
    // Cancel changes nothing; 0. flag is not used (callers pass 0).
    static int SelectDeviceOffline(int flag);
    // One drive, current, set up offline from the folder (mode 1); 0.
    static int OpenOfflineDevice(const std::string& folder, int kind, int family);
    // Level 0 and a fresh hardware record; then, for a folder and mode 1, the
    // family, its capabilities and the version the folder names. When the
    // folder's descriptor files are all there the descriptors are loaded (no
    // values) after APPN_MODELTYPE (family); otherwise a box lists the
    // missing files and the drive keeps no version folder and no items.
    static void SetupOfflineDrive(int drive, const std::string& folder, int mode, int family, int kind);

    // ---- Progress tasks (NvTarvikInfo_Tasks.cpp; the record and the registry
    // are in Tasks.h) ------------------------------------------------------------
    // Registers a copy of the prototype under a new handle and posts
    // APPN_TASKSCHANGED: 0. A task of the same drive and text id already
    // registered: -1, nothing registered, and *handle = 0 (handle 0 never
    // names a task). An auto-step task starts the ticker when none runs.
    static int AddTask(const NvTask& prototype, uint32_t* handle);
    // 0, or 1000 when the handle is not registered (nothing is posted).
    static int RemoveTask(uint32_t handle);
    // Each 0, or -1 when the handle is not registered (nothing is posted).
    static int SetTaskPosition(uint32_t handle, int position);
    // position += step; above the maximum it becomes the minimum.
    static int StepTask(uint32_t handle);
    static int SetTaskText(uint32_t handle, const std::string& text);
    // 5000, 5001, ... 10,000,000, then 5000 again.
    static uint32_t NextTaskHandle();
    // Posts APPN_TASKSCHANGED (argument 0) to the main frame alone, when it is
    // a live window.
    static void NotifyTasksChanged();
    // Copies under g_TaskLock: the number of tasks, the oldest task (the one
    // the status bar shows and the ticker advances), a task by handle.
    static int GetTaskCount();
    static bool GetFirstTask(NvTask* task);
    static bool GetTask(uint32_t handle, NvTask* task);
    // The ticker: once a second it steps the oldest task when that task is
    // auto-step. It runs from the first auto-step task until StopTaskTicker,
    // which wakes and joins it (so never call it holding g_TaskLock).
    static bool IsTaskTickerRunning();
    static void StopTaskTicker();
    // The ticker reads the time from the clock in use (platform/win/clock.h).
    // A test that moves a FakeClock calls WakeTaskTicker so the ticker looks
    // again; TaskTickerPasses counts its passes, stepping or not.
    static void WakeTaskTicker();
    static uint64_t TaskTickerPasses();
    // The ticker thread's body (AddTask starts it): its first pass at
    // firstTick, then one every kTaskTickMs until StopTaskTicker.
    static void TaskTickerThreadProc(uint32_t firstTick);
    // Stops the ticker, empties the registry and counts no passes: the state
    // at program load.
    static void ResetTasks();
};

// ---- Process-wide state (NvTarvikInfo.cpp) -------------------------------------
// g_Drives (setup/model/DriveArray.h) holds the drives and the current-drive
// index. The flags are polled across threads and take no lock.
extern std::atomic<int> g_ConnStatus;      // ConnectionStatus
extern std::atomic<int> g_ConnState;       // the next state of the connect run
extern std::atomic<int> g_StopRequested;   // while set: the connect worker stops, no error boxes
extern std::atomic<int> g_Reloading;       // 1 while a drive's descriptors are reloaded under g_ReloadLock
extern std::atomic<win::WindowId> g_hMainWnd;  // the main frame; owner of the core's boxes
extern std::atomic<win::WindowId> g_hBootWnd;  // the boot window, one for all drives
// Held by the connect worker for its whole run; disconnecting and shut-down
// wait for it.
extern win::Semaphore1 g_ConnLock;
// Held while a drive's descriptor set is (re)loaded.
extern win::CriticalSection g_ReloadLock;

// The settings in force. Read and change them under g_SettingsLock (or
// through the copies NvTarvikInfo::GetComSettings ... give): the connect
// worker changes Speed while the user-interface thread reads them.
extern win::CriticalSection g_SettingsLock;
extern CComSettings g_ComSettings;
extern CMMISettings g_MmiSettings;
extern CPassSettings g_PassSettings;
extern CAccessWords g_AccessWords;
// The baud rates to try when connecting, in order, as texts. Filled at
// start-up, read-only afterwards.
extern std::vector<std::string> g_BaudRates;

// The editor font of the motion-program debugger.
struct FontDescription {
    std::string faceName;
    int height = 0;
    int weight = 0;
    bool italic = false;
};

// Used by one window each, on the user-interface thread.
extern FontDescription g_FontSettings;   // the debugger's editor font
extern std::string g_DebugSourcePath;    // the source the debugger opened last
extern std::string g_TaskText;           // the task text the main frame shows
extern std::atomic<int> g_ServiceFlags[2];  // [0] logic boot enabled, [1] service mode
// The connect run's baud scan: rates tried without an answer, and the index
// into g_BaudRates of the rate tried now. Written by the worker only.
extern std::atomic<int> g_BaudTries;
extern std::atomic<int> g_BaudIndex;

// The drive access code in force for the current access level.
std::string GetAccessCode();
void SetAccessCode(const std::string& code);
