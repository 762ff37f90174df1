#include "setup/core/Settings.h"

#include "platform/win/headless_host.h"
#include "platform/win/host.h"
#include "platform/win/paths.h"
#include "platform/win/ports.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/core/TextTables.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using testsupport::RunUnprivileged;
using testsupport::TempDir;

namespace {

// A program folder of its own for each test, and the state at program load.
class CoreSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
    }
    void TearDown() override
    {
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder({});
    }
    std::string WriteSettings(const std::string& text) { return dir.Write("Config/Tarvik.ini", text); }
    std::string SettingsText() { return dir.Read("Config/Tarvik.ini"); }

    TempDir dir;
};

// The file form of one text: a length in its one-, three- or seven-byte form.
std::string ArchiveText(const std::string& text, int lengthBytes = 0)
{
    std::string out;
    const uint32_t length = static_cast<uint32_t>(text.size());
    if (lengthBytes == 0)
        lengthBytes = length < 0xFF ? 1 : length < 0xFFFF ? 3 : 7;
    if (lengthBytes == 1) {
        out += static_cast<char>(length);
    } else if (lengthBytes == 3) {
        out += '\xFF';
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
    } else {
        out += "\xFF\xFF\xFF";
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    return out + text;
}

std::string ArchiveInt(int32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

TEST_F(CoreSettings, NoSettingsFileGivesTheDefaults)
{
    EXPECT_EQ(NvTarvikInfo::LoadSettings(), 1);

    const CComSettings com = NvTarvikInfo::GetComSettings();
    EXPECT_EQ(com.Port, 1);
    EXPECT_EQ(com.Debug, 1);
    EXPECT_EQ(com.Speed, "19200");
    EXPECT_EQ(com.CommProtocol, 0);
    EXPECT_EQ(com.CommConnection, 0);
    EXPECT_EQ(com.MaxAxis, 1);
    EXPECT_EQ(com.ActiveAxis, 0) << "a single drive has node 0";

    const CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
    EXPECT_EQ(mmi.ConnectOnStart, 1);
    EXPECT_EQ(mmi.Language, "CASTELLANO");
    EXPECT_EQ(mmi.WorkDir, "WORK");
    EXPECT_EQ(mmi.ViewUpperLevelParAndVars, 1);
    EXPECT_EQ(mmi.OscInitMode, 1) << "the file's default, not the constructor's 0";
    EXPECT_EQ(CMMISettings().OscInitMode, 0);
    EXPECT_EQ(mmi.AskForBootType, 1);
    EXPECT_EQ(mmi.PldLoadingAppPath, "WORK");
    EXPECT_EQ(mmi.MultiInstantiation, 0);

    EXPECT_TRUE(g_BaudRates.empty());
    EXPECT_EQ(NvTarvikInfo::GetLastFolder(), "WORK");
    EXPECT_EQ(NvTarvikInfo::GetAppDirectory(), dir.Path());
    EXPECT_EQ(g_Drives.GetCount(), 1);
    EXPECT_EQ(NvTarvikInfo::GetCurrentDrive(), 0);
    EXPECT_TRUE(g_PassSettings.m_PasswordLevel2 == CPassSettings().m_PasswordLevel2);
    EXPECT_FALSE(std::filesystem::exists(dir / "Config")) << "loading writes nothing";
}

TEST_F(CoreSettings, AxesAreNormalisedOnLoad)
{
    struct Case {
        const char* name;
        const char* maxAxis;
        const char* activeAxis;
        int wantMax;
        int wantActive;
    };
    const Case cases[] = {
        {"one drive has node 0", "1", "3", 1, 0},
        {"more drives: the count follows the node", "2", "4", 4, 4},
        {"node inside the line", "4", "2", 4, 2},
        {"no drives", "0", "0", 1, 0},
        {"no drives, a node", "0", "3", 3, 3},
        {"negative count", "-2", "-5", 1, 0},
        {"node 0 on a line of several", "2", "0", 2, 1},
        {"negative node", "3", "-2", 3, 1},
        {"node beyond the limit", "2", "1000", 256, 256},
        {"count beyond the limit", "300", "2", 256, 2},
        {"not numbers", "x", "y", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(std::string("[COM]\r\nMaxAxis=") + c.maxAxis + "\r\nActiveAxis=" + c.activeAxis + "\r\n");
        CComSettings com;
        EXPECT_EQ(com.Load(dir / "Config/Tarvik.ini"), 1);
        EXPECT_EQ(com.MaxAxis, c.wantMax);
        EXPECT_EQ(com.ActiveAxis, c.wantActive);
        // The index the connection derives must name a drive of an array of MaxAxis.
        const int index = com.MaxAxis <= 1 ? com.ActiveAxis : com.ActiveAxis - 1;
        EXPECT_GE(index, 0);
        EXPECT_LT(index, com.MaxAxis);
    }
}

TEST_F(CoreSettings, RoundTripKeepsOtherSectionsAndComments)
{
    const std::string original =
        "; settings of the workshop PC\r\n"
        "[USER]\r\n"
        "; chosen by the service team\r\n"
        "Language=ENGLISH\r\n"
        "WorkDir=/home/tech/drives\r\n"
        "ZoomSettings=1\r\n"
        "[COM]\r\n"
        "Port=3\r\n"
        "Speed=115200\r\n"
        "MaxAxis=3\r\n"
        "ActiveAxis=2\r\n"
        "CommProtocol=2\r\n"
        "CommConnection=2\r\n"
        "[COM_SPEED_0]\r\n"
        "SPEED=9600\r\n"
        "[BOOT]\r\n"
        "LastFile=C:\\boot\\a.hex\r\n"
        "[BOOTPUX]\r\n"
        "Folder=x\r\n"
        "[ThirdParty]\r\n"
        "Key = value ; with a comment\r\n";
    WriteSettings(original);
    ASSERT_EQ(NvTarvikInfo::LoadSettings(), 1);

    CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
    EXPECT_EQ(mmi.Language, "ENGLISH");
    EXPECT_EQ(mmi.WorkDir, "/home/tech/drives");
    EXPECT_EQ(mmi.ZoomSettings, 1);
    const CComSettings com = NvTarvikInfo::GetComSettings();
    EXPECT_EQ(com.Port, 3);
    EXPECT_EQ(com.Speed, "115200");
    EXPECT_EQ(com.MaxAxis, 3);
    EXPECT_EQ(com.ActiveAxis, 2);
    EXPECT_EQ(com.CommProtocol, 2);
    EXPECT_EQ(com.CommConnection, 2);

    mmi.BootType = 5;
    NvTarvikInfo::SetMmiSettings(mmi);
    ASSERT_EQ(NvTarvikInfo::SaveSettings(), 1);

    const std::string saved = SettingsText();
    for (const char* kept : {"; settings of the workshop PC\r\n", "; chosen by the service team\r\n",
                             "[COM_SPEED_0]\r\nSPEED=9600\r\n", "[BOOT]\r\nLastFile=C:\\boot\\a.hex\r\n",
                             "[BOOTPUX]\r\nFolder=x\r\n", "[ThirdParty]\r\nKey = value ; with a comment\r\n",
                             "Speed=115200\r\n", "BootType=5\r\n"}) {
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    }

    // What was saved reads back the same, and saving it again changes nothing.
    NvTarvikInfo::ResetProcessState();
    win::SetProgramFolder(dir.Path());
    ASSERT_EQ(NvTarvikInfo::LoadSettings(), 1);
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().BootType, 5);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().Speed, "115200");
    ASSERT_EQ(NvTarvikInfo::SaveSettings(), 1);
    EXPECT_EQ(SettingsText(), saved);
}

TEST_F(CoreSettings, SaveWritesUnsignedAndSignedForms)
{
    CComSettings com;
    com.Port = -1;
    com.Debug = -1;
    CMMISettings mmi;
    mmi.BootType = -1;
    ASSERT_TRUE(com.Save(dir / "s.ini"));
    ASSERT_TRUE(mmi.Save(dir / "s.ini"));
    const std::string text = dir.Read("s.ini");
    EXPECT_NE(text.find("Port=4294967295\r\n"), std::string::npos);
    EXPECT_NE(text.find("Debug=-1\r\n"), std::string::npos);
    EXPECT_NE(text.find("BootType=-1\r\n"), std::string::npos);
    // The keys in the order the file has always had them.
    const char* order[] = {"Port=", "Debug=", "Speed=", "MaxAxis=", "ActiveAxis=", "CommConnection=", "CommProtocol="};
    size_t at = 0;
    for (const char* key : order) {
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
}

TEST_F(CoreSettings, TextsAreReadWhole)
{
    const std::string longFolder = "/srv/" + std::string(400, 'd');
    WriteSettings("[USER]\r\nWorkDir=" + longFolder + "\r\n[COM]\r\nSpeed=1152000000\r\n");
    NvTarvikInfo::LoadSettings();
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().WorkDir, longFolder);
    EXPECT_EQ(NvTarvikInfo::GetComSettings().Speed, "1152000000");
}

TEST_F(CoreSettings, BaudList)
{
    struct Case {
        const char* name;
        std::string sections;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"two sections", "[COM_SPEED_0]\r\nSPEED=9600\r\n[COM_SPEED_1]\r\nSPEED=19200\r\n", {"9600", "19200"}},
        {"a 0 ends the list",
         "[COM_SPEED_0]\r\nSPEED=9600\r\n[COM_SPEED_1]\r\nSPEED=0\r\n[COM_SPEED_2]\r\nSPEED=38400\r\n",
         {"9600"}},
        {"a gap ends the list", "[COM_SPEED_0]\r\nSPEED=9600\r\n[COM_SPEED_2]\r\nSPEED=38400\r\n", {"9600"}},
        {"no first section", "[COM_SPEED_1]\r\nSPEED=9600\r\n", {}},
        {"not a number ends it", "[COM_SPEED_0]\r\nSPEED=fast\r\n", {}},
        {"file order does not matter", "[COM_SPEED_1]\r\nSPEED=57600\r\n[COM_SPEED_0]\r\nSPEED=115200\r\n",
         {"115200", "57600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
        WriteSettings(c.sections);
        NvTarvikInfo::LoadSettings();
        EXPECT_EQ(g_BaudRates, c.want);
    }
}

TEST_F(CoreSettings, PasswordsFile)
{
    const CPassSettings defaults;
    const std::string whole = ArchiveInt(7) + ArchiveText("SECOND") + ArchiveText("FIRST");
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        std::string level2;  // empty: the default stays
        std::string level1;
    };
    const Case cases[] = {
        {"one-byte lengths", whole, 1, "SECOND", "FIRST"},
        {"16-bit length after 0xFF", ArchiveInt(0) + ArchiveText("WIDE", 3) + ArchiveText("X"), 1, "WIDE", "X"},
        {"32-bit length after 0xFF 0xFFFF", ArchiveInt(0) + ArchiveText("LONG", 7) + ArchiveText(""), 1, "LONG", ""},
        {"a 300-byte password", ArchiveInt(0) + ArchiveText(std::string(300, 'p')) + ArchiveText("Y"), 1,
         std::string(300, 'p'), "Y"},
        {"Windows-1252 bytes kept", ArchiveInt(0) + ArchiveText("CONTRASE\xD1" "A") + ArchiveText("\xE9t\xE9"), 1,
         "CONTRASE\xD1" "A", "\xE9t\xE9"},
        {"empty file", "", 0, "", ""},
        {"ends inside the int", "\x01\x02", 0, "", ""},
        {"ends inside the first password", ArchiveInt(0) + "\x06SEC", 0, "", ""},
        // A damaged file changes nothing, not even the fields read whole.
        {"ends before the second password", ArchiveInt(0) + ArchiveText("SECOND"), 0, "", ""},
        {"second length beyond the file", ArchiveInt(0) + ArchiveText("SECOND") + "\xFF\x10\x27" "abc", 0, "", ""},
        {"32-bit length of 4 GB", ArchiveInt(0) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7) + "x", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
        dir.Write("CONFIG/LIV.SER", c.bytes);
        NvTarvikInfo::LoadSettings();
        g_PassSettings.m_Reserved = -5;
        EXPECT_EQ(NvTarvikInfo::LoadPasswords(), c.result);
        EXPECT_EQ(g_PassSettings.m_Reserved, c.result == 1 ? (c.bytes == whole ? 7 : 0) : -5);
        // Compared without printing: passwords never reach a log.
        EXPECT_TRUE(g_PassSettings.m_PasswordLevel2 ==
                    (c.level2.empty() && c.result == 0 ? defaults.m_PasswordLevel2 : c.level2));
        EXPECT_TRUE(g_PassSettings.m_PasswordLevel1 ==
                    (c.level1.empty() && c.result == 0 ? defaults.m_PasswordLevel1 : c.level1));
    }

    std::filesystem::remove(dir / "CONFIG/LIV.SER");
    NvTarvikInfo::ResetProcessState();
    EXPECT_EQ(NvTarvikInfo::LoadPasswords(), 0) << "a missing file";
    EXPECT_TRUE(g_PassSettings.m_PasswordLevel2 == defaults.m_PasswordLevel2);
    EXPECT_TRUE(g_PassSettings.m_PasswordLevel1 == defaults.m_PasswordLevel1);
}

TEST_F(CoreSettings, PasswordsFileIsNeverWritten)
{
    const std::string bytes = ArchiveInt(0) + ArchiveText("SECOND") + ArchiveText("FIRST");
    dir.Write("CONFIG/LIV.SER", bytes);
    NvTarvikInfo::LoadSettings();
    g_PassSettings.m_PasswordLevel2 = "CHANGED";
    ASSERT_EQ(NvTarvikInfo::SaveSettings(), 1);
    EXPECT_EQ(dir.Read("CONFIG/LIV.SER"), bytes);
    EXPECT_EQ(SettingsText().find("CHANGED"), std::string::npos);
}

TEST_F(CoreSettings, AccessWordsAreSettingsWithDefaults)
{
    const CAccessWords builtIn;
    WriteSettings("[ACCESS]\r\nServiceModeWord=OPEN-SESAME\r\nOfflineWordLevel1=\r\nPasswordLevel2=FROMINI\r\n");
    NvTarvikInfo::LoadSettings();
    const CAccessWords words = NvTarvikInfo::GetAccessWords();
    EXPECT_TRUE(words.ServiceModeWord == "OPEN-SESAME");
    EXPECT_TRUE(words.OfflineWordLevel1 == builtIn.OfflineWordLevel1) << "an empty word keeps the default";
    EXPECT_TRUE(words.LogicBootCode == builtIn.LogicBootCode);
    EXPECT_TRUE(g_PassSettings.m_PasswordLevel2 == "FROMINI") << "the setting is the default before LIV.SER";
    EXPECT_TRUE(g_PassSettings.m_PasswordLevel1 == builtIn.PasswordLevel1);

    // LIV.SER, when it can be read, holds the passwords in force.
    dir.Write("CONFIG/LIV.SER", ArchiveInt(0) + ArchiveText("FROMFILE") + ArchiveText("ONE"));
    NvTarvikInfo::ResetProcessState();
    win::SetProgramFolder(dir.Path());
    NvTarvikInfo::LoadSettings();
    EXPECT_TRUE(g_PassSettings.m_PasswordLevel2 == "FROMFILE");

    // The words are never written back.
    ASSERT_EQ(NvTarvikInfo::SaveSettings(), 1);
    EXPECT_EQ(SettingsText().find("[ACCESS]\r\nServiceModeWord=OPEN-SESAME\r\nOfflineWordLevel1=\r\n"), 0u);
}

TEST_F(CoreSettings, LevelZeroCodeIsOneByte)
{
    struct Case {
        const char* name;
        const char* file;  // null: no settings file
        const char* code;
    };
    const Case cases[] = {
        {"no file", nullptr, "0"},
        {"no key", "[ACCESS]\r\nServiceModeWord=X\r\n", "0"},
        {"one character", "[ACCESS]\r\nLevel0Code=A\r\n", "A"},
        {"one Windows-1252 byte", "[ACCESS]\r\nLevel0Code=\xB5\r\n", "\xB5"},
        {"two characters are refused", "[ACCESS]\r\nLevel0Code=12\r\n", "0"},
        {"empty", "[ACCESS]\r\nLevel0Code=\r\n", "0"},
        {"in another section", "[USER]\r\nLevel0Code=A\r\n", "0"},
    };
    EXPECT_EQ(CAccessWords().Level0Code, "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
        std::filesystem::remove(dir / "Config/Tarvik.ini");
        if (c.file)
            WriteSettings(c.file);
        NvTarvikInfo::LoadSettings();
        EXPECT_TRUE(NvTarvikInfo::GetAccessWords().Level0Code == c.code);
    }
}

// Watches one name in a folder: the files renamed onto it, and the writes
// into the file of that name itself.
class RenameWatch {
public:
    RenameWatch(const std::string& folder, std::string name) : name_(std::move(name))
    {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_MODIFY);
    }
    ~RenameWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Ok() const { return fd_ >= 0; }
    int Replacements() { return Read(), renames_; }
    int WritesInPlace() { return Read(), writes_; }

private:
    void Read()
    {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) {
                    renames_ += (event->mask & IN_MOVED_TO) ? 1 : 0;
                    writes_ += (event->mask & IN_MODIFY) ? 1 : 0;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int fd_ = -1;
    std::string name_;
    int renames_ = 0;
    int writes_ = 0;
};

// A save of both sections replaces the file once: a crash during the save
// leaves the old file or the new one, never some keys of each.
TEST_F(CoreSettings, SaveReplacesTheFileOnceWithEveryKey)
{
    WriteSettings("[USER]\r\nLanguage=ENGLISH\r\nBootType=1\r\n[COM]\r\nPort=1\r\nSpeed=9600\r\n[BOOT]\r\nA=1\r\n");
    NvTarvikInfo::LoadSettings();
    CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
    mmi.Language = "EUSKERA";
    mmi.BootType = 7;
    NvTarvikInfo::SetMmiSettings(mmi);
    CComSettings com = NvTarvikInfo::GetComSettings();
    com.Port = 4;
    com.Speed = "115200";
    NvTarvikInfo::SetComSettings(com);

    RenameWatch watch(dir / "Config", "Tarvik.ini");
    ASSERT_TRUE(watch.Ok());
    ASSERT_EQ(NvTarvikInfo::SaveSettings(), 1);
    EXPECT_EQ(watch.Replacements(), 1);
    EXPECT_EQ(watch.WritesInPlace(), 0);
    const std::string saved = SettingsText();
    for (const char* line : {"Language=EUSKERA\r\n", "BootType=7\r\n", "Port=4\r\n", "Speed=115200\r\n",
                             "SkipRamReading=0\r\n", "CommProtocol=0\r\n", "[BOOT]\r\nA=1\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Config"), {}), 1) << "no temporary file left";
}

// A save that fails says so, names the file and why, and leaves the file as
// it was; settings that did not change need no save and show nothing.
TEST_F(CoreSettings, FailedSaveIsReportedAndKeepsTheFile)
{
    std::filesystem::copy(testsupport::SourcePath("data/lang"), dir / "lang", std::filesystem::copy_options::recursive);
    const std::string original = "[USER]\r\nLanguage=ENGLISH\r\n";
    struct Case {
        const char* name;
        bool folderAsFile;  // Config/Tarvik.ini is a folder
        bool changed;
        bool saved;
        std::string reason;
    };
    const Case cases[] = {
        {"folder that cannot be written", false, true, false, std::strerror(EACCES)},
        {"settings file is a folder", true, true, false, std::strerror(EISDIR)},
        {"unchanged settings in a folder that cannot be written", false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "Config");
        std::string file = dir / "Config/Tarvik.ini";
        if (c.folderAsFile)
            dir.MakeFolder("Config/Tarvik.ini");
        else
            file = WriteSettings(original);
        ::chmod(dir.Path().c_str(), 0755);
        ::chmod(file.c_str(), 0644);
        NvTarvikInfo::ResetProcessState();
        win::SetProgramFolder(dir.Path());
        NvTarvikInfo::LoadSettings();
        if (!c.folderAsFile)
            ::chmod((dir / "Config").c_str(), 0555);
        CMMISettings mmi = NvTarvikInfo::GetMmiSettings();
        if (c.changed)
            mmi.Language = "EUSKERA";
        NvTarvikInfo::SetMmiSettings(mmi);
        // Unchanged settings are the defaults of every key missing from the file.
        if (!c.changed && !c.folderAsFile) {
            ::chmod((dir / "Config").c_str(), 0755);
            ASSERT_EQ(NvTarvikInfo::SaveSettings(), 1);
            ::chmod((dir / "Config").c_str(), 0555);
        }
        const std::string before = c.folderAsFile ? "" : SettingsText();

        const bool asExpected = RunUnprivileged([&] {
            win::HeadlessHost host;
            win::ScopedHost scoped(host);
            const bool saved = NvTarvikInfo::SaveSettings() == 1;
            const std::vector<win::BoxRecord> boxes = host.Boxes();
            if (saved != c.saved || boxes.size() != (c.saved ? 0u : 1u))
                return false;
            const std::string text = LoadResourceString(kStringSettingsNotSaved);
            return c.saved || (!text.empty() && boxes[0].text == FillTextFields(text, {file, c.reason}));
        });
        ::chmod((dir / "Config").c_str(), 0755);
        EXPECT_TRUE(asExpected);
        if (!c.folderAsFile) {
            EXPECT_EQ(SettingsText(), before);
        }
    }
}

TEST_F(CoreSettings, SaveCreatesTheSettingsFolder)
{
    NvTarvikInfo::LoadSettings();
    ASSERT_EQ(NvTarvikInfo::SaveSettings(), 1);
    EXPECT_NE(SettingsText().find("[COM]\r\nPort=1\r\n"), std::string::npos);
}

TEST_F(CoreSettings, ShippedSettingsStartTheDemo)
{
    win::SetProgramFolder(testsupport::SourcePath("data"));
    ASSERT_EQ(NvTarvikInfo::LoadSettings(), 1);
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().Language, "ENGLISH");
    EXPECT_EQ(NvTarvikInfo::GetMmiSettings().ConnectOnStart, 1);
    EXPECT_EQ(g_BaudRates, (std::vector<std::string>{"9600", "19200", "38400", "57600", "115200"}));
    const CComSettings com = NvTarvikInfo::GetComSettings();
    EXPECT_TRUE(com.IsSpeedNumber());
    EXPECT_NE(std::find(g_BaudRates.begin(), g_BaudRates.end(), com.Speed), g_BaudRates.end());

    // The configured port is the simulator of the demo drive.
    const win::PortTarget target = win::PortMap::Load().Resolve(com.Port);
    EXPECT_EQ(target.kind, win::PortKind::Simulator);
    EXPECT_EQ(target.profile, "kel-axis");

    // The language loaded with the settings.
    EXPECT_NE(NvTarvikInfo::GetText(kTextParametersCaption), "");
    EXPECT_NE(NvTarvikInfo::GetText(4001, 0), "");
}
