#include "setup/boot/engine/BootTexts.h"

#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "setup/boot/engine/BootState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using boot::RecordingBootReport;
using testsupport::TempDir;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- msg.cfg and module-table matching --------------------------------------

struct TextCase {
    const char* name;
    std::string content;
    unsigned language;
    unsigned id;
    std::optional<std::string> expected;
};

TEST(BootTextLookup, MatchesKeyAsTheEngineDoes) {
    const TextCase cases[] = {
        {"plain entry", "#Msg1,24:No answer;", 1, 24, "No answer"},
        {"entries in any order", "#Msg1,7:seven;\r\n#Msg1,3:three;", 1, 3, "three"},
        {"id 5 is not the entry of 50", "#Msg1,50:fifty;", 1, 5, std::nullopt},
        {"id 50 is not the entry of 5", "#Msg1,5:five;", 1, 50, std::nullopt},
        {"other language only", "#Msg0,5:cinco;", 2, 5, std::nullopt},
        {"text spans lines", "#Msg0,33:line one\r\nline two;", 0, 33, "line one\r\nline two"},
        {"empty text", "#Msg1,9:;", 1, 9, ""},
        {"missing terminator", "#Msg1,9:open ended", 1, 9, std::nullopt},
        {"text between entries ignored", "junk: ; #Msg 1,2:x; #Msg1,2:real;", 1, 2, "real"},
        // A character that breaks a partial match is not compared again, so a
        // key starting at that '#' is missed.
        {"restart skips the breaking character", "#Msg1,#Msg1,5:x;", 1, 5, std::nullopt},
        {"restart after another character", "#Msg1,x#Msg1,5:found;", 1, 5, "found"},
        {"Windows-1252 bytes kept", "#Msg0,0:depuraci\xF3n;", 0, 0, "depuraci\xF3n"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(boot::FindBootText(c.content, c.language, c.id), c.expected) << c.name;
}

TEST(BootTextLookup, ModuleListsFromTheTable) {
    struct Case {
        const char* name;
        std::string content;
        unsigned module;
        std::string expected;
    } cases[] = {
        {"two names separated by a blank", "Modulo1:a.hex b.hex;", 1, "a.hex b.hex"},
        {"names across lines", "Modulo2:\r\nx.hex\r\ny.hex\r\n;", 2, "\r\nx.hex\r\ny.hex\r\n"},
        {"module without entry", "Modulo1:a.hex;", 8, ""},
        {"module 1 is not module 10", "Modulo10:ten.hex;", 1, ""},
        {"missing terminator gives what was read", "Modulo9:a.hex b", 9, "a.hex b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boot::FindModuleList(c.content, c.module), c.expected) << c.name;
}

// --- the engine's texts, prints and fatal report ------------------------------

class BootTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::SetProgramFolder(home_.Path());
        engine_.report = &report_;
        engine_.programFolder = home_.Path() + "/";
        engine_.workingFolder = home_.Path() + "/work/";
        home_.MakeFolder("work");
    }
    void TearDown() override { win::SetProgramFolder(""); }

    void WriteMessages(const std::string& content) { home_.Write("msg.cfg", content); }

    TempDir home_;
    RecordingBootReport report_;
    BootEngine_st engine_;
};

TEST_F(BootTextsTest, FallbackTextsWhenFileOrEntryIsMissing) {
    EXPECT_EQ(GetBootText(engine_, 24), "E 24\n");
    WriteMessages("#Msg0,24:Sin respuesta;");
    engine_.languageIndex = 0;
    EXPECT_EQ(GetBootText(engine_, 24), "Sin respuesta");
    EXPECT_EQ(GetBootText(engine_, 5), "Can\xB4t read 5 msg\n");
    engine_.languageIndex = 2;
    EXPECT_EQ(GetBootText(engine_, 24), "Can\xB4t read 24 msg\n");
}

TEST_F(BootTextsTest, MessageFileFoundWithoutRegardToCase) {
    home_.Write("MSG.CFG", "#Msg1,30:captured;");
    EXPECT_EQ(GetBootText(engine_, 30), "captured");
}

TEST_F(BootTextsTest, ModuleTableLookup) {
    home_.Write("work/modulos.cfg", "Modulo1:fw1.hex fw2.hex;");
    home_.Write("work/hlox2.cfg", "Modulo1:hl.hex;");
    for (auto [module, hlox2, list] : {std::tuple{1u, 0, "fw1.hex fw2.hex"}, {1u, 1, "hl.hex"}, {7u, 0, ""}}) {
        const boot::BootValue<std::string> found = GetModuleList(engine_, module, hlox2);
        EXPECT_EQ(found.value, list);
        EXPECT_TRUE(found.IsOk());
    }
    EXPECT_TRUE(report_.boxes.empty());
}

TEST_F(BootTextsTest, MissingModuleTableIsFatalWithItsPath) {
    WriteMessages("#Msg1,32:Cannot open the file;");
    const boot::BootValue<std::string> found = GetModuleList(engine_, 1, 1);
    EXPECT_EQ(found.value, "");
    EXPECT_TRUE(found.IsFailed());
    EXPECT_EQ(found.result.messageId, 32);
    EXPECT_EQ(found.result.detail, 110u);
    EXPECT_TRUE(engine_.fatal);
    ASSERT_EQ(report_.boxes.size(), 1u);
    EXPECT_EQ(report_.boxes[0].text, "Cannot open the file  " + home_.Path() + "/work/hlox2.cfg 0 0 110\n");
    EXPECT_EQ(report_.boxes[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
}

TEST_F(BootTextsTest, PrintFlags) {
    struct Case {
        const char* name;
        int flags;
        int answerGiven;
        bool inPane;
        uint32_t icon;  // 0: no box
        bool okCancel;
        int result;
    } cases[] = {
        {"info", 1, win::IDOK, true, 0, false, win::IDOK},
        {"trace", 2, win::IDOK, true, 0, false, win::IDOK},
        {"quiet info shows nothing", 5, win::IDOK, false, 0, false, win::IDOK},
        {"error box", 8, win::IDOK, true, win::MB_ICONERROR, false, win::IDOK},
        {"error box and pane", 9, win::IDOK, true, win::MB_ICONERROR, false, win::IDOK},
        {"warning box", 0x10, win::IDOK, true, win::MB_ICONWARNING, false, win::IDOK},
        {"error wins over warning", 0x18, win::IDOK, true, win::MB_ICONERROR, false, win::IDOK},
        {"ok/cancel answered cancel", 0x20, win::IDCANCEL, true, win::MB_ICONINFORMATION, true, win::IDCANCEL},
        {"ok/cancel answered ok", 0x20, win::IDOK, true, win::MB_ICONINFORMATION, true, win::IDOK},
        {"quiet box still shown", 0x0C, win::IDOK, false, win::MB_ICONERROR, false, win::IDOK},
    };
    for (const Case& c : cases) {
        TempDir logFolder;
        RecordingBootReport report;
        BootEngine_st engine;
        engine.report = &report;
        ASSERT_TRUE(engine.debugLog.Create(logFolder / "serie.hex"));
        report.answers.push_back(c.answerGiven);

        EXPECT_EQ(BootPrint(engine, "hello", c.flags), c.result) << c.name;
        engine.debugLog.Close();
        EXPECT_EQ(report.pane, c.inPane ? "hello" : "") << c.name;
        EXPECT_EQ(logFolder.Read("serie.hex"), c.inPane ? "hello" : "") << c.name;
        if (c.icon == 0) {
            EXPECT_TRUE(report.boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(report.boxes.size(), 1u) << c.name;
            EXPECT_EQ(report.boxes[0].text, "hello") << c.name;
            EXPECT_EQ(report.boxes[0].flags & win::MB_ICONMASK, c.icon) << c.name;
            EXPECT_EQ((report.boxes[0].flags & win::MB_TYPEMASK) == win::MB_OKCANCEL, c.okCancel) << c.name;
        }
    }
}

TEST_F(BootTextsTest, FatalReportNamesTheContextAndEndsTheRun) {
    WriteMessages("#Msg1,24:No answer in time;#Msg1,31:Capturing the boot program;");
    ASSERT_TRUE(engine_.debugLog.Create(home_ / "work/serie.hex"));
    int opened = 0;
    std::FILE* table = engine_.files.Open(home_.Write("work/t.cfg", "x"), "rb");
    ASSERT_NE(table, nullptr);
    opened = static_cast<int>(engine_.files.Count());
    EXPECT_EQ(opened, 1);
    engine_.context[0] = 31;

    const boot::BootResult result = BootFatal(engine_, 24, 7, 11, 35, "file.hex");
    EXPECT_TRUE(result.IsFailed());
    EXPECT_EQ(result.messageId, 24);
    EXPECT_EQ(result.detail, 35u);
    EXPECT_TRUE(engine_.fatal);
    ASSERT_EQ(report_.boxes.size(), 1u);
    EXPECT_EQ(report_.boxes[0].text, "No answer in time  file.hex\nCapturing the boot program 7 11 35\n");
    EXPECT_FALSE(engine_.debugLog.IsOpen());
    EXPECT_EQ(engine_.files.Count(), 0u);
    EXPECT_TRUE(Contains(home_.Read("work/serie.hex"), "\r\n Error PC 24 en la linea 7 en el caracter 11\r\n"));

    // Nothing more in this run: no second report, no print, no log.
    const std::string logAfter = home_.Read("work/serie.hex");
    const boot::BootResult again = BootFatal(engine_, 40, 0, 0, 45, "");
    EXPECT_TRUE(again.IsFailed());
    // The run's result stays the first report's.
    EXPECT_EQ(again.messageId, 24);
    EXPECT_EQ(again.detail, 35u);
    EXPECT_EQ(BootPrint(engine_, "more", boot::kPrintErrorBox), win::IDOK);
    boot::BootLog(engine_, "more");
    EXPECT_EQ(report_.boxes.size(), 1u);
    EXPECT_EQ(report_.pane, "");
    EXPECT_EQ(home_.Read("work/serie.hex"), logAfter);
}

TEST_F(BootTextsTest, FatalReportContextListEndsAtFirstZero) {
    WriteMessages("#Msg1,24:A;#Msg1,36:B;#Msg1,40:C;");
    engine_.context[0] = 36;
    engine_.context[1] = 0;
    engine_.context[2] = 40;
    EXPECT_TRUE(BootFatal(engine_, 24, 0, 0, 0, "").IsFailed());
    ASSERT_EQ(report_.boxes.size(), 1u);
    EXPECT_EQ(report_.boxes[0].text, "A  \nB 0 0 0\n");
}

TEST_F(BootTextsTest, DebugLogOnlyWithTheDebugFlag) {
    boot::BootDebugPrint(engine_, "trace");
    EXPECT_EQ(report_.pane, "");
    engine_.debug = 1;
    ASSERT_TRUE(engine_.debugLog.Create(home_ / "work/serie.hex"));
    boot::BootDebugPrint(engine_, "trace\n");
    const uint8_t bytes[] = {0x2F, 0xA0, 0x01};
    boot::BootLogHex(engine_, bytes, 3);
    boot::BootLogGiveUp(engine_, 7);
    engine_.debugLog.Close();
    EXPECT_EQ(report_.pane, "trace\n");
    // Line ends become CRLF; a CRLF already written stays one.
    EXPECT_EQ(home_.Read("work/serie.hex"), "trace\r\n2FA001\r\nERROR TERMINA BOOT:_EZALDAT 7\r\n");
}

// --- the shipped msg.cfg --------------------------------------------------------

TEST(ShippedMessages, EveryIdInEveryLanguage) {
    TempDir none;
    BootEngine_st engine;
    engine.programFolder = testsupport::SourcePath("data") + "/";
    // The ids the engine's steps report, and the stop of a run.
    const int ids[] = {0,  12, 15, 19, 20, 21, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34,
                       36, 38, 39, 40, 41, 43, 60, 68, 72, 77, 78, 79, 81, 82, 83, 84, 90};
    for (int language = 0; language < 3; ++language) {
        engine.languageIndex = language;
        for (int id : ids) {
            std::string text = GetBootText(engine, id);
            EXPECT_FALSE(text.empty()) << language << "/" << id;
            EXPECT_FALSE(Contains(text, "read ")) << language << "/" << id << ": " << text;
            EXPECT_NE(text, "E " + std::to_string(id) + "\n") << "msg.cfg not found";
        }
    }
}

}  // namespace
