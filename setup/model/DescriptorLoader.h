#pragma once
// Loading a drive's descriptor set from its version folder F =
// "DESCRIP\<m_VersionFolder>\" into that drive's record, with the language
// extension L = "." + the first three characters of the Language setting
// (".ENG" for "ENGLISH"). In this order:
//   1. the record's items and lists are emptied (also its motors, PLC error
//      maps and tool flags, so nothing of a drive loaded before survives);
//   2. F TOOLS.DSC, unless the family is a motion controller;
//   3. items route, when F descriptor.cfg exists: that file, with
//      F descriptorEx.cfg as its overlay when present, through the
//      registered ItemsFileReader;
//      DSC route otherwise: F PAR.DSC, F PAR L, F VAR.DSC, F VAR L,
//      F COMMAND L;
//   4. F ERROR L, then F ERRORPLCINFO L;
//   5. motion controllers: F MOTOR.DSC; other families: F WARNING L,
//      F HARD L and, below software version 601, DESCRIP\MOTOR.DSC.
// The files the descriptor check requires are required here too: one that
// cannot be read makes the load fail (the rest is still loaded), as does a
// failing items file. TOOLS.DSC, descriptorEx.cfg and ERRORPLCINFO are
// optional. A folder name that is not safe (DriveFamily.h) loads nothing.
#include <string>
#include <vector>

class NvDriveInfo;

// How the lines of a descriptor text file are routed.
enum DescriptorFileKind : int {
    FileKindItemDefinitions = 0,  // PAR.DSC, VAR.DSC (also any kind outside 1-9)
    FileKindItemTexts = 1,        // PAR L, VAR L
    FileKindMotors = 2,           // MOTOR.DSC
    FileKindWarnings = 3,         // WARNING L
    FileKindErrors = 4,           // ERROR L
    FileKindCommands = 5,         // COMMAND L
    FileKindApplicationTexts = 6, // language and communication error files: not a drive's
    FileKindHardwareTexts = 7,    // HARD L
    FileKindToolFlags = 8,        // TOOLS.DSC
    FileKindNone = 9,             // lines go nowhere
};

// The lines of a text file its reader could not read: how many, and the
// first of them (its number, 1-based, and its text cut to kKeptChars).
struct UnreadLines {
    static constexpr size_t kKeptChars = 200;
    int count = 0;
    int firstLine = 0;
    std::string firstText;
    void Add(int line, const std::string& text);
};

// One line of a descriptor text file into the drive's lists, by kind. A line
// that holds ';' anywhere, or no ',', is skipped; so is every line of kind 6,
// whose texts the core keeps. Lines are whole: nothing cuts a long line.
// False for a line that is not of its kind's form: text left after blanks
// and comments with no ',' (TOOLS.DSC may hold one number), an item line
// that adds no item, a text line whose mnemonic or number fields are no
// such thing, a command line without a command name.
bool ParseDescriptorLine(NvDriveInfo& drive, const std::string& line, int kind);
// Every line of the file (a program path or an absolute one, LF or CRLF)
// through ParseDescriptorLine; unread, when given, counts the lines it could
// not read. False when the file cannot be opened.
bool LoadDescriptorTextFile(NvDriveInfo& drive, const std::string& path, int kind, UnreadLines* unread = nullptr);
// A "table,index,text" line of a text table (language, error and hardware
// texts): table and index decimal numbers 0-65535, blanks around allowed.
bool IsTextTableLine(const std::string& line);

// "." + the first three characters of the language ("" gives ".").
std::string LanguageExtension(const std::string& language);

// ---- The items route ------------------------------------------------------

enum class ItemsReadStatus {
    Read,      // every file read
    Failed,    // a file could not be read or is not a valid items file
    NoReader,  // no reader is registered
};

struct ItemsReadResult {
    ItemsReadStatus status = ItemsReadStatus::Read;
    int badFile = -1;    // index of the failing file in the list, -1 when none
    std::string detail;  // the reader's words: the failing section or key
};

// The reader of Drive Items Definition Files. The core registers one at
// start-up; a test registers its own.
class ItemsFileReader {
public:
    virtual ~ItemsFileReader() = default;
    // paths (resolved): the main file, then its overlay when there is one.
    // Writes groups, items and commands into drive only; language chooses
    // the texts (_Eng, _Cas, _Eus).
    virtual ItemsReadResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                           const std::string& language) = 0;
};

// Not owned; null removes the reader. Any thread.
void RegisterItemsFileReader(ItemsFileReader* reader);
ItemsFileReader* GetItemsFileReader();

// ---- What a load reads through ------------------------------------------

// Paths are program paths ("DESCRIP\0602\PAR.DSC"). The program's own
// (ProgramFolderFiles) reads below the program folder; tests put a recorder
// in front of it.
class DescriptorFiles {
public:
    virtual ~DescriptorFiles() = default;
    virtual bool Exists(const std::string& path) = 0;
    // False when the file cannot be opened.
    virtual bool LoadTextFile(NvDriveInfo& drive, const std::string& path, int kind) = 0;
    // The same, counting the lines it could not read; by default as
    // LoadTextFile, counting none.
    virtual bool ReadTextFile(NvDriveInfo& drive, const std::string& path, int kind, UnreadLines&)
    {
        return LoadTextFile(drive, path, kind);
    }
    virtual ItemsReadResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                           const std::string& language) = 0;
    // 1 read, 0 missing or not a PLC errors file.
    virtual int ReadPlcErrorsFile(NvDriveInfo& drive, const std::string& path) = 0;
};

class ProgramFolderFiles : public DescriptorFiles {
public:
    bool Exists(const std::string& path) override;
    bool LoadTextFile(NvDriveInfo& drive, const std::string& path, int kind) override;
    bool ReadTextFile(NvDriveInfo& drive, const std::string& path, int kind, UnreadLines& unread) override;
    // Through the registered reader; NoReader when there is none.
    ItemsReadResult ReadItemsFiles(NvDriveInfo& drive, const std::vector<std::string>& paths,
                                   const std::string& language) override;
    int ReadPlcErrorsFile(NvDriveInfo& drive, const std::string& path) override;
};

// ---- The result -------------------------------------------------------------

enum class DescriptorLoadStatus {
    Loaded,
    UnsafeName,       // the version folder or the language is no safe file name part
    ItemsFileFailed,  // the items reader failed
    NoItemsReader,    // an items folder, and no reader registered
    FilesMissing,     // a required file could not be read
};

struct DescriptorLoadResult {
    DescriptorLoadStatus status = DescriptorLoadStatus::Loaded;
    std::string failedFile;                 // program path of what failed first
    std::string detail;                     // the items reader's words, when it failed
    std::vector<std::string> missingFiles;  // required files not read, in load order
    // The first text file read with lines it could not read (a damaged
    // file); the load still counts as done.
    std::string damagedFile;
    UnreadLines damagedLines;

    bool Succeeded() const { return status == DescriptorLoadStatus::Loaded; }
    bool HasDamagedFile() const { return damagedLines.count > 0; }
    // What failed and what to do, in English, for the core's box.
    std::string Describe() const;
};

// True when the language extension (".ENG") is a point followed by letters
// and digits only, so a language setting cannot reach into a path.
bool IsSafeLanguageExtension(const std::string& extension);

// One file of a version folder's load, in load order.
struct DescriptorFileStep {
    enum class Action { TextFile, ItemsFiles, PlcErrors };
    Action action = Action::TextFile;
    std::string path;       // program path ("DESCRIP\0602\PAR.DSC")
    int kind = FileKindNone;  // for text files
    bool required = false;  // the load fails when it cannot be read
};

// The files a load of versionFolder reads for this drive, in order: on the
// items route (the folder has descriptor.cfg) the items file in place of the
// item, text and command files. extension is the language's (".ENG").
std::vector<DescriptorFileStep> DescriptorFilePlan(const NvDriveInfo& drive, const std::string& versionFolder,
                                                   const std::string& extension, bool itemsRoute);

DescriptorLoadResult LoadDriveDescriptor(NvDriveInfo& drive, const std::string& language, DescriptorFiles& files);

// ---- Controller symbol files ------------------------------------------------

// The firmware symbol file of a version folder and the define file read when
// it is missing (empty: none):
//   ZAL, UJ-ZAL    zal.qtl          GRU    gru.qtl
//   others: synchronous motor s.p / S.def; asynchronous motor as.p / A.def
//   when AP2 is 1, else a.p / A.def.
struct SymbolFileChoice {
    std::string symbolFile;
    std::string defineFile;
};
SymbolFileChoice ChooseFirmwareSymbolFile(int family, bool asynchronousMotor, bool ap2Set);
// "kdrv<n / 100>C.qtl" for a folder whose name begins with the decimal
// number n; empty when it begins with no digit.
std::string BootSymbolFileName(const std::string& versionFolder);
