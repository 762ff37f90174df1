#pragma once
// The program's settings: the communication settings (section COM of
// Config\Tarvik.ini), the user-interface settings (section USER), the access
// passwords (CONFIG\LIV.SER, read only) and the access words that dialogs
// compare typed text with (section ACCESS, read only). Files are given as
// program paths or resolved paths; they are read and written through the
// profile functions (platform/win/profile.h), so every section and comment
// the program does not write stays as it was. A save writes its keys in one
// replacement of the file: the old file or the new one, never a mix.
//
// Passwords and access words are held in memory only: nothing here writes,
// logs or formats them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/profile.h"

// Section COM. Fields keep the names of their keys.
class CComSettings {
public:
    // The node addresses a line can hold, and so the drives of the array.
    static constexpr int kMaxAxisLimit = 256;

    CComSettings() = default;
    void Copy(const CComSettings* other);

    // Reads the seven keys (a missing key or a non-number gives the default of
    // the key; texts are read whole), then NormalizeAxes. Returns 1.
    int Load(const std::string& file);
    // Writes Port, Debug, Speed, MaxAxis, ActiveAxis, CommConnection and
    // CommProtocol in that order ("%u" for the axes, the port, the connection
    // and the protocol), in one save of the file. False when it failed.
    bool Save(const std::string& file) const;
    // Those keys as changes of the file, for a save of several sections.
    std::vector<win::ProfileChange> Changes() const;

    // A single drive on the line has node 0; otherwise MaxAxis is raised to
    // ActiveAxis. Then MaxAxis is held to 1..kMaxAxisLimit and, with more than
    // one drive, ActiveAxis to 1..MaxAxis, so the current-drive index that
    // the connection derives from them always names a drive of the array.
    void NormalizeAxes();
    // Whether MaxAxis, ActiveAxis, Port, Speed (as text), CommConnection or
    // CommProtocol differ; Debug is not compared.
    bool SerialSettingsDiffer(const CComSettings& other) const;
    // Whether Speed reads as a number the way the connection reads it (blanks,
    // a sign and at least one digit in front).
    bool IsSpeedNumber() const;

    int Port = 1;            // COMn
    int Debug = 1;           // read and written, used by no operation
    std::string Speed = "19200";
    int CommProtocol = 0;    // 0, 1 native (single-, multi-slave), 2 Modbus RTU, 3 Modbus ASCII
    int CommConnection = 0;  // 0 RS-232, 1 RS-422, 2 RS-485
    int MaxAxis = 1;         // drives on the line
    int ActiveAxis = 1;      // node address of the drive to connect
};

// Section USER.
class CMMISettings {
public:
    CMMISettings() = default;
    void Copy(const CMMISettings* other);

    // Reads ConnectOnStart, Language, WorkDir, ViewUpperLevelParAndVars,
    // SaveSettings, ZoomSettings, OscInitMode, BootType, AskForBootType,
    // PldLoadingAppPath, SoftLoadingAppPath, MultiInstantiation and
    // SkipRamReading in that order; texts are read whole. Returns 1.
    int Load(const std::string& file);
    // Writes them in the same order, all with "%d", in one save of the file.
    // False when it failed.
    bool Save(const std::string& file) const;
    std::vector<win::ProfileChange> Changes() const;

    int SkipRamReading = 0;
    int ConnectOnStart = 1;
    std::string Language = "CASTELLANO";  // CASTELLANO, ENGLISH or EUSKERA; takes effect at the next start
    std::string WorkDir = "WORK";
    int ViewUpperLevelParAndVars = 1;
    int SaveSettings = 1;                 // read and written; the settings are saved at exit regardless
    int ZoomSettings = 0;
    int OscInitMode = 0;                  // the file's default is 1
    int BootType = 0;                     // 0-8
    int AskForBootType = 1;
    std::string PldLoadingAppPath = "WORK";
    std::string SoftLoadingAppPath = "WORK";
    int MultiInstantiation = 0;
};

// The access passwords of levels 2 and 1, as CONFIG\LIV.SER holds them:
//   int32 little-endian (not used)
//   level-2 password, then level-1 password, each a length and its bytes.
//   The length is one byte below 255; else 0xFF and a 16-bit little-endian
//   length below 65535; else 0xFF, 0xFFFF and a 32-bit little-endian length.
class CPassSettings {
public:
    // 0 and the built-in passwords.
    CPassSettings();

    // Reads the file form. The fields are taken only when all three were read
    // whole (then true): a short or damaged file changes nothing.
    bool LoadFromArchive(std::string_view bytes);

    int32_t m_Reserved = 0;
    std::string m_PasswordLevel2;
    std::string m_PasswordLevel1;
};

// Words the user types and the program compares (section ACCESS). Each has a
// built-in default; a missing or empty key keeps it, so no word can become
// the empty text that an empty entry would match. Never written.
class CAccessWords {
public:
    CAccessWords();

    // Returns 1.
    int Load(const std::string& file);

    std::string PasswordLevel2;     // the default of the level-2 password before LIV.SER
    std::string PasswordLevel1;     // the default of the level-1 password before LIV.SER
    std::string OfflineWordLevel2;  // offline access dialog, level 2
    std::string OfflineWordLevel1;  // offline access dialog, level 1
    std::string BootWordMaker;      // boot dialog's prompt, maker level
    std::string BootWordTop;        // boot dialog's prompt, top level
    std::string LogicBootCode;      // enables the programmable-logic boot button
    std::string ServiceModeWord;    // switches the boot dialog's service mode on
    // The one-byte code sent as level 0 to drives outside the motion-controller
    // families. A configured text of any other length keeps the default.
    std::string Level0Code;
};
