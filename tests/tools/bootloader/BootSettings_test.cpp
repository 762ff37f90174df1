// The settings file: its two quoted lines, the first start's file, and where
// it lives.
#include "tools/bootloader/BootSettings.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using bootloader::SettingsStatus;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(BootSettings, UnquotesEachLine)
{
    struct Row {
        const char* name;
        const char* line;
        const char* text;
    };
    const Row rows[] = {
        {"quoted", "\"/home/tech/axis.hex\"", "/home/tech/axis.hex"},
        {"quoted with blanks inside", "\" a b \"", " a b "},
        {"unquoted", "1", "1"},
        {"unquoted with blanks", "  2 ", "2"},
        {"quote inside the path", "\"/x/say \"hi\".hex\"", "/x/say \"hi\".hex"},
        {"no closing quote", "\"/x/a.hex", "/x/a.hex"},
        {"empty quotes", "\"\"", ""},
        {"empty line", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bootloader::UnquoteSetting(row.line), row.text);
    }
}

TEST(BootSettings, WritesTwoQuotedLinesAndReadsThemBack)
{
    testsupport::TempDir dir;
    const std::string file = dir / "cfg/VeltoBootLoader/DspSerialBoot.cfg";
    ASSERT_TRUE(bootloader::WriteBootSettings(file, {"/opt/dsp/user prog.hex", "3"}));
    EXPECT_EQ(dir.Read("cfg/VeltoBootLoader/DspSerialBoot.cfg"), "\"/opt/dsp/user prog.hex\"\r\n\"3\"\r\n");

    bootloader::SettingsLoad load = bootloader::ReadBootSettings(file);
    EXPECT_EQ(load.status, SettingsStatus::Read);
    EXPECT_EQ(load.settings.path, "/opt/dsp/user prog.hex");
    EXPECT_EQ(load.settings.port, "3");
}

TEST(BootSettings, TheFirstStartsFileHoldsTheFolderAndAnUnquotedOne)
{
    testsupport::TempDir dir;
    const std::string file = dir / "DspSerialBoot.cfg";
    ASSERT_TRUE(bootloader::CreateBootSettings(file, "/opt/velto"));
    EXPECT_EQ(dir.Read("DspSerialBoot.cfg"), "\"/opt/velto\"\r\n1\r\n");
    bootloader::SettingsLoad load = bootloader::ReadBootSettings(file);
    EXPECT_EQ(load.settings.path, "/opt/velto");
    EXPECT_EQ(load.settings.port, "1");
}

TEST(BootSettings, ReadsWhatItCanAndSaysWhatItCannot)
{
    testsupport::TempDir dir;
    struct Row {
        const char* name;
        std::string file;
        SettingsStatus status;
        const char* path;
        const char* port;
    };
    const Row rows[] = {
        {"missing", dir / "none.cfg", SettingsStatus::Missing, "", ""},
        {"missing folder", dir / "no/such/folder.cfg", SettingsStatus::Missing, "", ""},
        {"a folder", dir.MakeFolder("folder.cfg"), SettingsStatus::Unreadable, "", ""},
        {"one line only", dir.Write("one.cfg", "\"/a.hex\"\n"), SettingsStatus::Read, "/a.hex", ""},
        {"LF line ends", dir.Write("lf.cfg", "\"/a.hex\"\n\"7\"\n"), SettingsStatus::Read, "/a.hex", "7"},
        {"empty file", dir.Write("empty.cfg", ""), SettingsStatus::Read, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootloader::SettingsLoad load = bootloader::ReadBootSettings(row.file);
        EXPECT_EQ(load.status, row.status);
        EXPECT_EQ(load.settings.path, row.path);
        EXPECT_EQ(load.settings.port, row.port);
    }
}

TEST(BootSettings, RefusesToWriteWhatCannotBeKept)
{
    testsupport::TempDir dir;
    const std::string file = dir / "DspSerialBoot.cfg";
    ASSERT_TRUE(bootloader::WriteBootSettings(file, {"/old.hex", "1"}));

    std::string why;
    EXPECT_FALSE(bootloader::WriteBootSettings(file, {"/two\nlines.hex", "1"}, &why));
    EXPECT_NE(why.find("line break"), std::string::npos);
    EXPECT_EQ(dir.Read("DspSerialBoot.cfg"), "\"/old.hex\"\r\n\"1\"\r\n");

    // A folder that cannot be made, even by root: its parent is a file.
    const std::string blocked = dir.Write("plain", "x") + "/VeltoBootLoader/DspSerialBoot.cfg";
    EXPECT_FALSE(bootloader::WriteBootSettings(blocked, {"/a.hex", "1"}, &why));
    EXPECT_FALSE(why.empty());
}

TEST(BootSettings, LivesInTheUsersConfigurationFolder)
{
    struct Row {
        const char* name;
        const char* xdg;
        const char* home;
        const char* file;
    };
    const Row rows[] = {
        {"XDG_CONFIG_HOME", "/xdg", "/home/t", "/xdg/VeltoBootLoader/DspSerialBoot.cfg"},
        {"unset: ~/.config", nullptr, "/home/t", "/home/t/.config/VeltoBootLoader/DspSerialBoot.cfg"},
        {"empty: ~/.config", "", "/home/t", "/home/t/.config/VeltoBootLoader/DspSerialBoot.cfg"},
        {"relative: ~/.config", "rel/cfg", "/home/t", "/home/t/.config/VeltoBootLoader/DspSerialBoot.cfg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedEnv xdg("XDG_CONFIG_HOME", row.xdg);
        ScopedEnv home("HOME", row.home);
        EXPECT_EQ(bootloader::DefaultSettingsFile(), row.file);
    }
}

// Without a home folder the file stays with the tool, never in a shared folder.
TEST(BootSettings, WithoutAHomeFolderItLivesBesideTheTool)
{
    struct Row {
        const char* name;
        const char* xdg;
        const char* home;
        const char* account;
        const char* file;
    };
    const Row rows[] = {
        {"account's home", nullptr, nullptr, "/home/a", "/home/a/.config/VeltoBootLoader/DspSerialBoot.cfg"},
        {"HOME before the account", "", "/home/t", "/home/a", "/home/t/.config/VeltoBootLoader/DspSerialBoot.cfg"},
        {"relative HOME", nullptr, "t", "/home/a", "/home/a/.config/VeltoBootLoader/DspSerialBoot.cfg"},
        {"no home", nullptr, "", nullptr, "/opt/velto/DspSerialBoot.cfg"},
        {"only relative ones", "x", "t", "a", "/opt/velto/DspSerialBoot.cfg"},
        {"XDG alone", "/xdg", nullptr, nullptr, "/xdg/VeltoBootLoader/DspSerialBoot.cfg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bootloader::SettingsFileFor(row.xdg, row.home, row.account, "/opt/velto"), row.file);
    }
    // The program's default: HOME unset still finds the account's folder.
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(bootloader::DefaultSettingsFile().rfind("/tmp", 0), std::string::npos);
}

}  // namespace
