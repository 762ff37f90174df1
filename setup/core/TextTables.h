#pragma once
// The application's text tables and the texts the core asks for.
//
// g_Texts holds numbered tables of numbered texts, loaded at start-up from
// the language file IDIOMA\<Language>.LEN and the communication error file
// ERROR\COMERROR.<first three letters of Language>. Both are Windows-1252
// lines "table,index,text" (the text is the rest of the line, commas
// included); a line holding ';' anywhere, or no comma, is skipped. Table 0
// holds the communication error texts (index = error code), the others the
// texts of the windows. Tables are filled once and never emptied while the
// program runs, so a table pointer stays valid; after start-up they are only
// read, from any thread.
//
// The loading itself is NvTarvikInfo::LoadLanguage, LoadCommErrorTexts,
// LoadTextFile and ParseTextLine (NvTarvikInfo.h, defined in
// NvTarvikInfo_TextTables.cpp).
#include "setup/model/CMensaje.h"
#include "setup/model/DescriptorLoader.h"

#include <string>
#include <vector>

#include <string>

extern CListaGruposMensajes g_Texts;

// A text of the text tables.
struct TextRef {
    int table;
    int index;
};

// ---- Texts the core asks for ---------------------------------------------
// Every (table, index) and every string id of the language library that the
// core's code uses is named here and listed in kCoreTextRefs or
// kCoreStringIds; a test checks that the shipped files of all three
// languages hold each of them. Code that needs a new text adds it here.

// Text tables.
inline constexpr TextRef kTextParameterTableQuestion{5, 16};  // the drive's parameter table could not be read
inline constexpr TextRef kTextTransferCaption{5, 17};
inline constexpr TextRef kTextParametersCaption{9, 0};
inline constexpr TextRef kTextInvalidValue{9, 19};
inline constexpr TextRef kTextSaveInitialisedMotor{9, 25};    // after the motor parameters were initialised
inline constexpr TextRef kTextPrintTitle{15, 10};             // heading of a printed parameter list
inline constexpr TextRef kTextPrintDrive{15, 1};              // labels of the printed hardware data, 1-8
inline constexpr TextRef kTextPrintSoftwareVersion{15, 2};
inline constexpr TextRef kTextPrintReference{15, 3};
inline constexpr TextRef kTextPrintMotorFeedback{15, 4};
inline constexpr TextRef kTextPrintSupply{15, 5};
inline constexpr TextRef kTextPrintFeedbackInput{15, 6};
inline constexpr TextRef kTextPrintDirectFeedback{15, 7};
inline constexpr TextRef kTextPrintPowerStage{15, 8};
inline constexpr TextRef kTextCommandFailed{17, 3};

inline constexpr TextRef kCoreTextRefs[] = {
    kTextParameterTableQuestion, kTextTransferCaption,     kTextParametersCaption,   kTextInvalidValue,
    kTextSaveInitialisedMotor,   kTextPrintTitle,          kTextPrintDrive,          kTextPrintSoftwareVersion,
    kTextPrintReference,         kTextPrintMotorFeedback,  kTextPrintSupply,         kTextPrintFeedbackInput,
    kTextPrintDirectFeedback,    kTextPrintPowerStage,     kTextCommandFailed,
};

// String ids of the language library.
// Progress texts of the connection steps.
inline constexpr int kStringFindBaudRate = 35100;
inline constexpr int kStringIdentifyDrive = 35101;
inline constexpr int kStringFindDescriptorFolder = 35102;
inline constexpr int kStringLoadDescriptors = 35103;
inline constexpr int kStringReadOptions = 35104;
inline constexpr int kStringReadHardware = 35105;
inline constexpr int kStringReadAccessLevel = 35106;
inline constexpr int kStringReadLogicVersion = 35107;
inline constexpr int kStringConnecting = 50106;  // format: node address, then baud rate ("%d")
inline constexpr int kStringNoAnswer = 50108;
inline constexpr int kStringReloadDrive = 50111;
inline constexpr int kStringBadAccessLevel = 50130;  // format: the GV8 answer ("%s")
// Progress texts of file transfers, from the drive and to it.
inline constexpr int kStringReadMotionProgram = 35150;
inline constexpr int kStringReadMotorFile = 35151;
inline constexpr int kStringReadPcdFile = 35152;
inline constexpr int kStringReadCamTable = 35153;
inline constexpr int kStringReadConfiguration = 35154;
inline constexpr int kStringReadCanFile = 35156;
inline constexpr int kStringReadPositioningFile = 35158;
inline constexpr int kStringReadPswFile = 35159;
inline constexpr int kStringReadParameterTable = 50104;
inline constexpr int kStringWriteMotionProgram = 35200;
inline constexpr int kStringWriteMotorFile = 35201;
inline constexpr int kStringWritePcdFile = 35202;
inline constexpr int kStringWriteCamTable = 35203;
inline constexpr int kStringWriteConfiguration = 35204;
inline constexpr int kStringWritePositioningFile = 35208;
inline constexpr int kStringWritePswFile = 35209;
inline constexpr int kStringWriteParameterTable = 50110;
// Other progress texts.
inline constexpr int kStringReadParameters = 50100;
inline constexpr int kStringWriteRegisterFile = 50102;
inline constexpr int kStringReadPositioningTable = 50112;
inline constexpr int kStringWritePositioningTable = 50113;
// Boxes of the settings.
inline constexpr int kStringLanguageAtNextStart = 50107;
inline constexpr int kStringSpeedNotNumber = 50120;
inline constexpr int kStringSettingsNotSaved = 50128;  // format: the file, the system's reason ("%s")

// Boxes of a descriptor load that failed (DescriptorLoadMessage).
inline constexpr int kStringDescriptorUnsafeName = 50131;     // the folder name
inline constexpr int kStringItemsFileFailedDetail = 50132;    // the file, what is wrong
inline constexpr int kStringItemsFileFailed = 50133;          // the file
inline constexpr int kStringNoItemsReader = 50134;            // the file
inline constexpr int kStringDescriptorFilesMissing = 50135;   // the files, one a line

// Failed reads of a reading of every parameter (ReadFailureReport).
inline constexpr int kStringReadFailureGoOnConnecting = 50410;
inline constexpr int kStringReadFailureGoOnReading = 50411;
inline constexpr int kStringReadFailuresSummary = 50412;  // how many
inline constexpr int kStringReadFailuresOfCode = 50413;   // the code and its text, how many, the names
inline constexpr int kStringMoreNames = 50414;            // the names listed, how many more
// The language library of the settings cannot be used (NvTarvikInfo::LanguageProblemText).
inline constexpr int kStringLanguageUnknown = 50415;         // the Language setting
inline constexpr int kStringLanguageLibraryMissing = 50416;  // the library's path
inline constexpr int kStringLanguageLibraryDamaged = 50417;  // the library's path
// A file read, but not whole, and a setting that stops a connection.
inline constexpr int kStringParameterFileBadLines = 50460;     // the file, the count, the first line's number and text
inline constexpr int kStringParameterFileRefusedValues = 50461; // the file, the count, the values (each after a line end)
inline constexpr int kStringSpeedSetting = 50462;              // the Speed text
inline constexpr int kStringProtocolSetting = 50463;           // the CommProtocol number
inline constexpr int kStringNoBaudList = 50464;
inline constexpr int kStringTextFileDamaged = 50465;           // the file, the first line's number and text, the count
inline constexpr int kStringAccessCodeRefused = 50466;         // appended to "<ERROR %d><GV7>"
inline constexpr int kStringTextFileUnreadable = 50467;        // the file

inline constexpr int kCoreStringIds[] = {
    kStringFindBaudRate,        kStringIdentifyDrive,        kStringFindDescriptorFolder,
    kStringLoadDescriptors,     kStringReadOptions,          kStringReadHardware,
    kStringReadAccessLevel,     kStringReadLogicVersion,     kStringConnecting,
    kStringNoAnswer,            kStringReloadDrive,          kStringBadAccessLevel,
    kStringReadMotionProgram,
    kStringReadMotorFile,       kStringReadPcdFile,          kStringReadCamTable,
    kStringReadConfiguration,   kStringReadCanFile,          kStringReadPositioningFile,
    kStringReadPswFile,         kStringReadParameterTable,   kStringWriteMotionProgram,
    kStringWriteMotorFile,      kStringWritePcdFile,         kStringWriteCamTable,
    kStringWriteConfiguration,  kStringWritePositioningFile, kStringWritePswFile,
    kStringWriteParameterTable, kStringReadParameters,       kStringWriteRegisterFile,
    kStringReadPositioningTable, kStringWritePositioningTable, kStringLanguageAtNextStart,
    kStringSpeedNotNumber,      kStringDescriptorUnsafeName, kStringItemsFileFailedDetail,
    kStringItemsFileFailed,     kStringNoItemsReader,        kStringDescriptorFilesMissing,
    kStringReadFailureGoOnConnecting, kStringReadFailureGoOnReading, kStringReadFailuresSummary,
    kStringReadFailuresOfCode,  kStringMoreNames,            kStringLanguageUnknown,
    kStringLanguageLibraryMissing, kStringLanguageLibraryDamaged,
    kStringSettingsNotSaved,
    kStringParameterFileBadLines, kStringParameterFileRefusedValues, kStringSpeedSetting,
    kStringProtocolSetting,     kStringNoBaudList,           kStringTextFileDamaged,
    kStringAccessCodeRefused,   kStringTextFileUnreadable,
};

// The language file of a Language setting ("IDIOMA\ENGLISH.LEN"), and the
// communication error file ("ERROR\COMERROR.ENG": the first three letters,
// as written). The error file is empty when those letters are not all
// letters or digits, so no setting can reach into another folder.
std::string LanguageFilePath(const std::string& language);
std::string CommErrorFilePath(const std::string& language);

// What the last NvTarvikInfo::LoadLanguage found: the language whose
// library is in use (empty when none could be used), and, when that is not
// the language of the setting, the box text that says why (in the language
// in use). Any thread.
struct LanguageOutcome {
    std::string inUse;
    std::string problem;
};
LanguageOutcome LastLanguageOutcome();
void SetLanguageOutcome(LanguageOutcome outcome);
// Language and error files read into the tables with lines that are no
// text lines (a damaged file), and files of a language's folder beside its
// ltarvik.txt that could not be read whole, kept until the shell, its window up, reports
// them (NvTarvikInfo::ReportDamagedTextFiles). Any thread.
struct DamagedTextFile {
    std::string path;  // as the program names it ("IDIOMA\ENGLISH.LEN")
    UnreadLines unread;
    bool unreadable = false;  // not opened at all: unread is empty
};
inline constexpr size_t kMaxDamagedTextFiles = 8;  // kept until reported; more are dropped
void RecordDamagedTextFile(const std::string& path, const UnreadLines& unread);
void RecordUnreadableTextFile(const std::string& path);
std::vector<DamagedTextFile> TakeDamagedTextFiles();

// Empties the tables and installs an empty language library: the state at
// program load. For tests, which start up many times in one process.
void ResetTextTables();
