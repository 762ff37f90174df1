// The print service under offscreen Qt: page layout and file names as
// tables, then whole runs that write PDF files into a temporary folder with
// the headless host recording the boxes. The boxes are checked against the
// texts of the shipped English library, which the runs install.
#include "setup/ui/QtPrintService.h"

#include "platform/win/headless_host.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "setup/ui/AppStrings.h"
#include "setup/core/LanguageLibrary.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "QtPrintService_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

using Pages = std::vector<std::vector<std::string>>;

Pages ToStd(const std::vector<QStringList>& pages)
{
    Pages result;
    for (const QStringList& page : pages) {
        std::vector<std::string> lines;
        for (const QString& line : page)
            lines.push_back(line.toStdString());
        result.push_back(lines);
    }
    return result;
}

struct LayoutCase {
    const char* name;
    std::string text;
    int columns;
    int linesPerPage;
    Pages expected;
};

TEST(QtPrintServiceLayout, LaysOutLinesAndPages)
{
    const LayoutCase cases[] = {
        {"empty text is one page", "", 80, 60, {{""}}},
        {"CRLF and a final line end", "a\r\nb\r\n", 80, 60, {{"a", "b"}}},
        {"no final line end", "a\nb", 80, 60, {{"a", "b"}}},
        {"blank lines stay", "a\r\n\r\nb\r\n", 80, 60, {{"a", "", "b"}}},
        {"only a line end", "\r\n", 80, 60, {{""}}},
        {"tab at the start", "\tx", 80, 60, {{"        x"}}},
        {"tab after text", "ab\tc", 80, 60, {{"ab      c"}}},
        {"tab on a tab stop", "12345678\tx", 80, 60, {{"12345678        x"}}},
        {"control characters as blanks", "a\x01" "b\rc\x7f" "d", 80, 60, {{"a b c d"}}},
        {"long line wrapped", "abcdefghij", 4, 60, {{"abcd", "efgh", "ij"}}},
        {"line that just fits", "abcd", 4, 60, {{"abcd"}}},
        {"tab expanded before wrapping", "a\tb", 4, 60, {{"a   ", "    ", "b"}}},
        {"lines cut into pages", "1\n2\n3\n4\n5\n", 80, 2, {{"1", "2"}, {"3", "4"}, {"5"}}},
        {"last page full, no empty page", "1\n2\n3\n4\n", 80, 2, {{"1", "2"}, {"3", "4"}}},
        {"wrapped lines fill pages", "abcdef", 2, 2, {{"ab", "cd"}, {"ef"}}},
        {"sizes below one taken as one", "ab", 0, -3, {{"a"}, {"b"}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToStd(QtPrintService::LayOutPages(QString::fromStdString(c.text), c.columns, c.linesPerPage)),
                  c.expected);
    }
}

struct NameCase {
    const char* name;
    std::string title;  // Windows-1252
    std::string expected;  // UTF-8
};

TEST(QtPrintServiceNames, CleansTitlesToSafeFileNames)
{
    const NameCase cases[] = {
        {"empty title", "", "PARS"},
        {"plain title", "Parameters", "Parameters"},
        {"blanks, brackets, dashes stay", "Axis 1 (X) - list_2", "Axis 1 (X) - list_2"},
        {"accented letters as UTF-8", "Par\xE1metros \xD1", "Par\xC3\xA1metros \xC3\x91"},
        {"separators and reserved characters", "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"no way up the tree", "../../etc/passwd", "_.._etc_passwd"},
        {"blanks and points at the ends go", "  .hidden.  ", "hidden"},
        {"only points", "...", "PARS"},
        {"control and undefined bytes", "a\tb\x81" "c\n", "a_b_c_"},
        {"long title cut", std::string(200, 'x'), std::string(80, 'x')},
        {"cut leaves no trailing blank", std::string(79, 'x') + " yyy", std::string(79, 'x')},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QtPrintService::SafeFileName(c.title), c.expected);
    }
}

class QtPrintServiceRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto library = std::make_shared<LanguageLibrary>();
        ASSERT_TRUE(library->Load(testsupport::SourcePath("data/lang/english/ltarvik.txt")));
        SetCurrentLanguageLibrary(std::move(library));
    }
    ~QtPrintServiceRun() override
    {
        SetCurrentLanguageLibrary(nullptr);
        win::SetProgramFolder("");
    }
    // A box text as the library in use gives it.
    static std::string Expected(int id, std::initializer_list<std::string_view> values)
    {
        const std::string format = LoadResourceString(id);
        EXPECT_NE(format, "") << id;
        return FillTextFields(format, values);
    }

    std::string Input(std::string_view bytes) const { return temp_.Write("in/PARS.TXT", bytes); }
    QtPrintService::Options PdfInto(const std::string& folder) const
    {
        QtPrintService::Options options;
        options.pdfFolder = folder;
        options.forcePdf = true;
        return options;
    }
    static bool IsPdf(const std::string& path)
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return false;
        const std::string bytes = ReadAll(path);
        return bytes.rfind("%PDF", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::string bytes;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                bytes.append(buffer, n);
            std::fclose(f);
        }
        return bytes;
    }
    static size_t PageCount(const std::string& pdf)
    {
        size_t count = 0;
        for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
            if (pdf.compare(at, 12, "/Type /Pages") != 0)
                ++count;
        }
        return count;
    }

    testsupport::TempDir temp_;
    win::HeadlessHost host_;
    win::ScopedHost scoped_{host_};
};

TEST_F(QtPrintServiceRun, WritesPdfAndSaysWhere)
{
    const std::string folder = temp_ / "out";
    QtPrintService service(PdfInto(folder));
    const std::string pdf = folder + "/Par\xC3\xA1metros.pdf";
    ASSERT_EQ(service.PdfPathFor("Par\xE1metros"), pdf);
    // An older list of the same name is replaced.
    temp_.Write("out/Par\xC3\xA1metros.pdf", "old");

    ASSERT_TRUE(service.PrintTextFile(Input("- date -\r\n\r\n\tP001 = 10 \xB5s\r\n"), "Par\xE1metros"));

    EXPECT_TRUE(IsPdf(pdf));
    const std::string bytes = ReadAll(pdf);
    EXPECT_EQ(PageCount(bytes), 1u);
    // The document title, as the PDF's information holds it (UTF-16BE).
    const std::string utf16Title("\xFE\xFF\0P\0a\0r\0\xE1\0m\0e\0t\0r\0o\0s", 22);
    EXPECT_NE(bytes.find("/Title (" + utf16Title + ")"), std::string::npos);
    const std::vector<win::BoxRecord> boxes = host_.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags & win::MB_ICONMASK, win::MB_ICONINFORMATION);
    EXPECT_EQ(boxes[0].caption, "Par\xE1metros");
    // The path in the box is Windows-1252, as every box text is.
    EXPECT_EQ(boxes[0].text, Expected(kStringPdfSaved, {folder + "/Par\xE1metros.pdf"}));
    EXPECT_NE(boxes[0].text.find(folder + "/Par\xE1metros.pdf"), std::string::npos) << boxes[0].text;
    // Only the finished file is left in the folder, no temporary one.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(QtPrintServiceRun, LongFileGivesSeveralPages)
{
    std::string text;
    for (int line = 0; line < 400; ++line)
        text += "P" + std::to_string(line) + " = " + std::to_string(line * 7) + "\r\n";
    const std::string folder = temp_ / "out";
    QtPrintService service(PdfInto(folder));

    ASSERT_TRUE(service.PrintTextFile(Input(text), "List"));

    // 400 lines of 9 points do not fit one A4 page, nor do they need ten.
    const size_t pages = PageCount(ReadAll(folder + "/List.pdf"));
    EXPECT_GT(pages, 1u);
    EXPECT_LT(pages, 10u);
}

TEST_F(QtPrintServiceRun, DefaultFolderIsProgramTmp)
{
    struct Case {
        const char* name;
        const char* existingFolder;  // made before printing, or nullptr
        const char* expected;        // relative to the program folder
    };
    const Case cases[] = {
        {"TMP missing: created", nullptr, "TMP/PARS.pdf"},
        {"lower-case tmp found", "tmp", "tmp/PARS.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir program;
        if (c.existingFolder)
            program.MakeFolder(c.existingFolder);
        win::SetProgramFolder(program.Path());
        QtPrintService::Options options;
        options.forcePdf = true;
        QtPrintService service(options);

        host_.ClearBoxes();
        EXPECT_TRUE(service.PrintTextFile(Input("x\r\n"), ""));
        EXPECT_TRUE(IsPdf(program / c.expected));
        // Without a title the box takes the library's caption.
        const std::vector<win::BoxRecord> boxes = host_.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, Expected(kStringPrintCaption, {}));
    }
}

TEST_F(QtPrintServiceRun, FailuresGiveFalseAndAnErrorBox)
{
    temp_.Write("plain-file", "not a folder");
    struct Case {
        const char* name;
        std::string input;
        std::string pdfFolder;
        int boxText;
        std::string boxPath;  // the path the box names
    };
    const Case cases[] = {
        {"missing input file", temp_ / "in/missing.txt", temp_ / "out1", kStringPrintFileUnreadable,
         temp_ / "in/missing.txt"},
        {"input is a folder", temp_.MakeFolder("in/folder"), temp_ / "out2", kStringPrintFileUnreadable,
         temp_ / "in/folder"},
        {"PDF folder under a file", Input("x\r\n"), temp_ / "plain-file/sub", kStringPdfFolderNotCreated,
         temp_ / "plain-file/sub/List.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.ClearBoxes();
        QtPrintService service(PdfInto(c.pdfFolder));

        EXPECT_FALSE(service.PrintTextFile(c.input, "List"));

        std::error_code error;
        EXPECT_FALSE(std::filesystem::exists(service.PdfPathFor("List"), error));
        const std::vector<win::BoxRecord> boxes = host_.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].flags & win::MB_ICONMASK, win::MB_ICONERROR);
        EXPECT_EQ(boxes[0].caption, "List");
        EXPECT_EQ(boxes[0].text, Expected(c.boxText, {c.boxPath}));
        EXPECT_NE(boxes[0].text.find(c.boxPath), std::string::npos) << boxes[0].text;
    }
}

TEST_F(QtPrintServiceRun, CallFromWorkerRunsOnGuiThread)
{
    const std::string folder = temp_ / "out";
    const std::string input = Input("x\r\n");
    QtPrintService service(PdfInto(folder));
    std::atomic<bool> done{false};
    bool printed = false;
    std::thread worker([&] {
        printed = service.PrintTextFile(input, "List");
        done = true;
    });
    while (!done)
        host_.PumpFor(10);
    worker.join();

    EXPECT_TRUE(printed);
    EXPECT_TRUE(IsPdf(folder + "/List.pdf"));
    EXPECT_EQ(host_.Boxes().size(), 1u);
}

TEST_F(QtPrintServiceRun, WithoutPrinterFallsBackToPdf)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    const std::string folder = temp_ / "out";
    QtPrintService::Options options;
    options.pdfFolder = folder;
    QtPrintService service(options);

    ASSERT_TRUE(service.PrintTextFile(Input("x\r\n"), "List"));

    EXPECT_TRUE(IsPdf(folder + "/List.pdf"));
    const std::vector<win::BoxRecord> boxes = host_.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Expected(kStringPdfSavedNoPrinter, {folder + "/List.pdf"}));
}

}  // namespace
