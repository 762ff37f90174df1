// The image analysis: the whole run over a working folder, the reports, the
// version text and region tables found in the image's bytes, and the flash
// layout.
#include "setup/boot/engine/ImageAnalysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "setup/boot/engine/BootTexts.h"
#include "tests/setup/boot/engine/ImageTestSupport.h"
#include "tests/support/TempDir.h"

using namespace boot;
using namespace imagetest;
using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;

void CopyFixtures(const testsupport::TempDir& dir) {
    std::error_code error;
    fs::copy(testsupport::SourcePath("tests/fixtures/boot/image"), dir.Path(), fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
}

// A working folder holding a copy of tests/fixtures/boot/image.
struct AnalysisFixture {
    testsupport::TempDir dir;
    RecordingImageContext context;
    ImageModel model;
    ImageAnalysis_st analysis;
    BootResult result;

    AnalysisFixture() {
        CopyFixtures(dir);
        context.folder = dir.Path();
    }
    // The list of a module as the module table gives it.
    void Analyse(int module, bool hlox2 = false) {
        std::string table = dir.Read(hlox2 ? "hlox2.cfg" : "modulos.cfg");
        context.moduleList = FindModuleList(table, static_cast<unsigned>(module));
        analysis.moduleNumber = module;
        analysis.hlox2 = hlox2 ? 1 : 0;
        result = AnalyseImage(context, model, analysis);
    }
};

// An image of bytes at an address, scanned and sorted.
struct ByteImage {
    RecordingImageContext context;
    ImageModel model;
    BootResult result;

    void Add(uint32_t address, std::string_view bytes) { AddText(ImageText(address, bytes)); }
    void AddText(std::string text) {
        int index = AddImageBytes(model, "img.hex", std::move(text));
        uint32_t line = 0;
        ASSERT_EQ(ScanHexFile(model, index, model.blocks, &line), 0);
    }
    int Version(int* type) {
        result = SortBlocks(&context, model);
        const BootValue<int> version = FindImageVersion(&context, model, type);
        if (result.IsOk())
            result = version.result;
        return version.value;
    }
};

std::string Le(uint32_t value, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return s;
}

// The marker and a table: pair count, value, pairs.
std::string Table(uint32_t value, const std::vector<std::pair<uint32_t, uint32_t>>& pairs, int count = -1) {
    std::string s(kRegionMarker);
    s += Le(count < 0 ? static_cast<uint32_t>(pairs.size()) : static_cast<uint32_t>(count), 2) + Le(value, 4);
    for (auto [a, b] : pairs)
        s += Le(a, 4) + Le(b, 4);
    return s;
}

}  // namespace

// --- the whole analysis --------------------------------------------------------------

TEST(ImageAnalysisRun, AnalysesTheFilesOfAModule) {
    struct Case {
        const char* name;
        int module;
        bool hlox2;
        int version;
        int type;
        std::string text;
        std::vector<uint32_t> starts;  // in address order
        size_t tables;
    } cases[] = {
        {"one file, two pages", 1, false, 0x0805, kImageTypeAxis, "V08.05  X1", {0x0, 0x200, 0x10000}, 2},
        {"two files, sorted across them", 2, false, 0x0102, kImageTypeAxis, "V01.02  s2", {0x1000, 0x8000}, 0},
        {"no extended record", 7, false, 0, 0, "", {0x100}, 0},
        {"module 9 skips the version scan", 9, false, 0, 0, "", {0x0, 0x200, 0x10000}, 0},
        {"the HLox2 table (decimal minor 10)", 1, true, 0x020A, kImageTypeHlox2, "V02.10  H2", {0x0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFixture f;
        f.analysis.skipVersion = c.module == 9 ? 1 : 0;
        f.Analyse(c.module, c.hlox2);
        EXPECT_TRUE(f.result.IsOk());
        EXPECT_TRUE(f.context.fatals.empty());
        EXPECT_EQ(f.context.askedModule, c.module);
        EXPECT_EQ(f.context.askedHlox2, c.hlox2);
        EXPECT_EQ(f.analysis.imageVersion, c.version);
        EXPECT_EQ(f.analysis.imageType, c.type);
        EXPECT_EQ(f.analysis.versionText, c.text);
        std::vector<uint32_t> starts;
        for (int number : BlocksInAddressOrder(f.model.blocks))
            starts.push_back(f.model.blocks[number - 1].startAddress);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(f.model.regionTables.size(), c.tables);
        EXPECT_EQ(f.context.clears, 1) << "the progress display is cleared at the end";
        EXPECT_FALSE(f.model.files.empty()) << "the transfer reads the files again";
        EXPECT_FALSE(fs::exists(f.dir / "Inf1.inf")) << "reports only with the debug flag";
        EXPECT_TRUE(f.context.traces.empty());
    }
}

TEST(ImageAnalysisRun, FindsTheFixtureImagesBlocksAndTables) {
    AnalysisFixture f;
    f.Analyse(1);
    ASSERT_TRUE(f.result.IsOk());
    ASSERT_EQ(f.model.blocks.size(), 3u);
    const HexBlock_st& third = f.model.blocks[2];
    EXPECT_EQ(third.startAddress, 0x10000u);
    EXPECT_EQ(third.endAddress, 0x1003Fu);
    EXPECT_EQ(third.line, 11u);
    EXPECT_EQ(third.extLine, 10u);
    EXPECT_EQ(third.lastLine, 14u);
    EXPECT_EQ(third.charPosition, 357u);
    ASSERT_EQ(f.model.regionTables.size(), 2u);
    const RegionTable_st& first = f.model.regionTables[0];
    EXPECT_EQ(first.pairCount, 1);
    EXPECT_EQ(first.value, 0x10u);
    EXPECT_EQ(first.pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{0x0, 0x3FFFF}}));
    const RegionTable_st& second = f.model.regionTables[1];
    EXPECT_EQ(second.value, 0x12345678u);
    EXPECT_EQ(second.pairs,
              (std::vector<std::pair<uint32_t, uint32_t>>{{0x10000, 0x1FFFF}, {0x20000, 0x2FFFF}}));
}

TEST(ImageAnalysisRun, FailuresEndTheAnalysis) {
    struct Case {
        const char* name;
        int module;
        bool hlox2;
        int16_t message;
        uint32_t detail;
        std::string text;
    } cases[] = {
        {"a module without files", 6, false, kMsgBadImage, kDetailNoFiles, "modulos.cfg"},
        // The text names modulos.cfg whichever table was read.
        {"a module without files in hlox2.cfg", 6, true, kMsgBadImage, kDetailNoFiles, "modulos.cfg"},
        {"a module the table does not list", 3, false, kMsgBadImage, kDetailNoFiles, "modulos.cfg"},
        {"a file without data fails the cross-check", 8, false, kMsgImageCheck, kDetailCrossCheck, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFixture f;
        f.Analyse(c.module, c.hlox2);
        EXPECT_TRUE(f.result.IsFailed());
        EXPECT_EQ(f.result.messageId, c.message);
        EXPECT_EQ(f.result.detail, c.detail);
        ASSERT_EQ(f.context.fatals.size(), 1u);
        EXPECT_EQ(f.context.fatals[0].message, c.message);
        EXPECT_EQ(f.context.fatals[0].detail, c.detail);
        EXPECT_EQ(f.context.fatals[0].text, c.text);
        EXPECT_TRUE(f.model.files.empty());
        EXPECT_EQ(f.analysis.imageVersion, 0);
        EXPECT_EQ(f.context.clears, 0);
    }

    AnalysisFixture missing;
    missing.context.moduleTableMissing = true;
    missing.Analyse(1);
    EXPECT_TRUE(missing.result.IsFailed());
    EXPECT_EQ(missing.result.messageId, 32);  // the lookup's own report
    EXPECT_TRUE(missing.context.fatals.empty()) << "the module table lookup made its own report";
    EXPECT_TRUE(missing.model.files.empty());
}

TEST(ImageAnalysisRun, CrossCheckMismatchWritesBothBlockLists) {
    AnalysisFixture f;
    f.Analyse(8);
    ASSERT_TRUE(f.result.IsFailed());
    // noext.hex gives one block to both scans; nodata.hex none to the first
    // and one empty block to the second.
    EXPECT_EQ(f.dir.Read("infBloques.inf"),
              "Bloque 1\r\n\tStart: 0x100\t\t\tEnd: 0x13f\t\tnBytes: 64\r\n"
              "\tbloque Ant: 0\t\t\tbloque Sig: 4294967295\r\n"
              "\tlinea: 1\t\tlinea_ext: 0\t\tlineaFinal: 4\tcharIni: 0\t\tnFile: 0\r\n");
    std::string second = f.dir.Read("infBloquesPru.inf");
    EXPECT_NE(second.find("Bloque 2\r\n\tStart: 0x0\t\t\tEnd: 0x0\t\tnBytes: 0\r\n"), std::string::npos) << second;
    EXPECT_NE(second.find("nFile: 1\r\n"), std::string::npos);
}

TEST(ImageAnalysisRun, WritesTheReportsWithTheDebugFlag) {
    AnalysisFixture f;
    f.context.debug = true;
    f.Analyse(2);
    ASSERT_TRUE(f.result.IsOk());
    std::string inf1 = f.dir.Read("Inf1.inf");
    std::string inf2 = f.dir.Read("Inf2.inf");
    const std::string header1 =
        "\r\n\tRESULTADO DEL ANALISIS DEL FICHERO \r\n"
        "Linea ext       Linea datos   Ultima Linea    Char_inicio     Comienzo bloque   Final bloque"
        "        Numero bytes        Bloque ant       Bloque sig          Bloque act        Fichero\r\n";
    ASSERT_EQ(inf1.substr(0, header1.size()), header1);
    // Array order, written before the sort: the links are still unset.
    const std::string row1 =
        "     1                 2              3              0                8000           801f"
        "                  32                 0       4294967295                   1     part_a.hex\r\n";
    EXPECT_EQ(inf1.substr(header1.size(), row1.size()), row1);
    EXPECT_NE(inf1.find("\r\n\r\nNumero de bytes totales del fichero 80\r\n"), std::string::npos);
    EXPECT_NE(inf2.find("\r\n\tFICHERO .HEX ORDENADO POR DIRECCIONES DE MEMORIA\r\n"), std::string::npos);
    EXPECT_NE(inf2.find("Bloque Actual"), std::string::npos);
    // Address order: part_b's block (number 2) first.
    EXPECT_LT(inf2.find("part_b.hex"), inf2.find("part_a.hex"));
    EXPECT_NE(f.context.log.find("ABRIENDO FICHERO\t" + f.dir / "Inf1.inf"), std::string::npos);
}

TEST(ImageAnalysisRun, AReportThatCannotBeCreatedFailsTheAnalysis) {
    AnalysisFixture f;
    f.context.debug = true;
    fs::create_directory(f.dir / "Inf1.inf");  // no file can take its place
    f.Analyse(1);
    EXPECT_TRUE(f.result.IsFailed());
    EXPECT_TRUE(f.context.fatals.empty());
    ASSERT_EQ(f.context.prints.size(), 1u);
    EXPECT_EQ(f.context.prints[0].text, "\r\nNo puedo crear el fichero inf_1.inf\r\n");
    EXPECT_EQ(f.context.prints[0].flags, 8);
    EXPECT_EQ(f.context.traces.size(), 1u) << "the give-up trace goes to the debug log";
}

// --- through the engine -------------------------------------------------------------

TEST(ImageAnalysisEngine, RunsOverTheEngineStateAndItsReport) {
    testsupport::TempDir dir;
    CopyFixtures(dir);
    RecordingBootReport report;
    report.groupTexts[{28, 62}] = "Analizando";
    BootEngine_st engine;
    engine.report = &report;
    engine.workingFolder = dir.Path() + "/";
    engine.programFolder = dir.Path() + "/";

    ImageAnalysis_st analysis;
    analysis.moduleNumber = 1;
    EXPECT_TRUE(AnalyseEngineImage(engine, &analysis).IsOk());
    EXPECT_EQ(analysis.imageVersion, 0x0805);
    EXPECT_EQ(analysis.versionText, "V08.05  X1");
    ASSERT_TRUE(engine.image);
    EXPECT_EQ(engine.image->blocks.size(), 3u);
    ASSERT_FALSE(report.progress.empty());
    EXPECT_EQ(report.progress.front().text, "Analizando");
    EXPECT_EQ(report.progress.back().kind, RecordingBootReport::ProgressEvent::Clear);

    std::array<uint32_t, 3> totals{};
    FlashAssignment assigned = AssignFlashRegions(engine, FlashLayoutFor(1), totals);
    EXPECT_EQ(engine.totalLines, assigned.lineTotal);
    EXPECT_EQ(totals[0], 86u + 32u + 64u);
    EXPECT_EQ(assigned.blocksOutside, 0u);
    EXPECT_EQ(assigned.lineTotal, (7u - 1 + 1) + (9u - 1 + 1) + (14u - 10 + 1));

    // A file that is missing: one fatal report, and the run's files closed.
    BootEngine_st second;
    RecordingBootReport report2;
    second.report = &report2;
    second.workingFolder = dir.Path() + "/";
    second.programFolder = dir.Path() + "/";
    fs::remove(dir / "noext.hex");
    analysis = ImageAnalysis_st{};
    analysis.moduleNumber = 7;
    const BootResult missingFile = AnalyseEngineImage(second, &analysis);
    EXPECT_TRUE(missingFile.IsFailed());
    EXPECT_EQ(missingFile.messageId, second.fatalMessageId);
    EXPECT_EQ(missingFile.messageId, kMsgCannotOpen);
    EXPECT_EQ(missingFile.detail, static_cast<uint32_t>(kDetailCannotOpen));
    EXPECT_TRUE(second.fatal);
    EXPECT_EQ(report2.BoxesWithIcon(win::MB_ICONERROR).size(), 1u);
    ASSERT_TRUE(second.image);
    EXPECT_TRUE(second.image->files.empty());
}

// --- version --------------------------------------------------------------------------------

TEST(ImageVersion, RecognisesTheVersionText) {
    struct Case {
        const char* name;
        std::string bytes;
        int version;
        int type;
        std::string text;
    } cases[] = {
        {"two major digits", "V08.05 AXIS X1\0"s, 0x0805, kImageTypeAxis, "V08.05  X1"},
        {"one major digit", "V8.05 SPINDLE rev\0"s, 0x0805, kImageTypeAxis, "V8.05  rev"},
        {"lower-case v", "..v10.20 HLox2 7\0"s, 0x0A14, kImageTypeHlox2, "v10.20  7"},
        {"the minor number needs two digits", "V08.5 AXIS x\0"s, 0, 0, ""},
        {"nothing after the type word", "V08.05 AXIS\0"s, 0, 0, "V08.05 "},
        {"a wrong last letter", "V08.05 AXIZ X1\0"s, 0, 0, ""},
        {"the search goes on after a wrong letter", "V08.05 AXIZ X1\0V09.01 SPINDLE B\0"s, 0x0901,
         kImageTypeAxis, "V09.01  B"},
        {"a byte breaking a match is not looked at again", "VV08.05 AXIS X\0"s, 0, 0, ""},
        {"no zero byte", "V08.05 AXIS X1", 0, 0, ""},
        {"blanks only after the type word", "V08.05 AXIS  \t \0"s, 0, 0, "V08.05   \t "},
        {"the first text wins", "V01.01 AXIS a\0V02.02 AXIS b\0"s, 0x0101, kImageTypeAxis,
         "V01.01  a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteImage image;
        image.Add(0x400, std::string(20, '\x01') + c.bytes + std::string(4, '\x02'));
        int type = -1;
        EXPECT_EQ(image.Version(&type), c.version);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(image.model.versionText, c.text);
        EXPECT_TRUE(image.result.IsOk());
    }
}

TEST(ImageVersion, TextIsBoundedAndReadAsNumbers) {
    ByteImage image;
    image.Add(0, "V01.02 AXIS " + std::string(400, 'x') + std::string(1, '\0'));
    int type = 0;
    EXPECT_EQ(image.Version(&type), 0x0102);
    EXPECT_EQ(image.model.versionText.size(), kMaxVersionText);

    struct Case {
        const char* text;
        int version;
    } cases[] = {
        {"V08.05  X1", 0x0805}, {"V8.05 a", 0x0805}, {"V08.05 ", 0}, {"V08.05", 0},
        {"V08-05 x", 0}, {"", 0}, {"V", 0}, {"V99999999999.01 x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionFromText(c.text), c.version) << c.text;
}

TEST(ImageVersion, ScansEveryBlockInAddressOrder) {
    // The text lies in the second block of a file without extended records,
    // and after a type 3 record: both are read.
    ByteImage gap;
    gap.AddText(Data(0, 16) + DataBytes(0x100, "V03.04 AXIS "s) + Record(3, 0, {0, 0, 0, 0}) +
                DataBytes(0x10C, "g\0"s) + End());
    int type = 0;
    EXPECT_EQ(gap.Version(&type), 0x0304);
    EXPECT_EQ(gap.model.versionText, "V03.04  g");

    // Written from the top down: the text is read in address order.
    ByteImage down;
    down.AddText(DataBytes(0x0B, "AXIS t\0"s) + DataBytes(0x0, "....V05.06 "s) + End());
    EXPECT_EQ(down.Version(&type), 0x0506);
}

// --- region tables --------------------------------------------------------------------------------

TEST(ImageRegions, CollectsTheTablesBehindTheMarker) {
    ByteImage image;
    // Page 1 comes first in the file; the tables follow the addresses.
    image.Add(0x10000, "zz" + Table(0x2222, {{5, 6}}) + "zz");
    image.Add(0x100, "x" + Table(0x1111, {{1, 2}, {3, 4}}) + "y");
    image.Add(0x2000, "o" + Table(0x3333, {{7, 8}}));  // preceded by 'o': not a marker
    int type = 0;
    image.Version(&type);
    ASSERT_TRUE(image.result.IsOk());
    ASSERT_EQ(image.model.regionTables.size(), 2u);
    EXPECT_EQ(image.model.regionTables[0].value, 0x1111u);
    EXPECT_EQ(image.model.regionTables[0].pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(image.model.regionTables[1].value, 0x2222u);

    // A marker split over two blocks, and a table with the pair count 0:
    // one pair is read and the count stays 0.
    std::string table = Table(0x44, {{9, 10}}, 0);
    ByteImage split;
    split.Add(0x300, table.substr(0, 10));
    split.Add(0x400, table.substr(10));
    split.Version(&type);
    ASSERT_EQ(split.model.regionTables.size(), 1u);
    EXPECT_EQ(split.model.regionTables[0].pairCount, 0);
    EXPECT_EQ(split.model.regionTables[0].pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{9, 10}}));
}

TEST(ImageRegions, TooManyTablesOrPairsAreFatal) {
    auto tables = [](int n, int pairs) {
        std::string s;
        std::vector<std::pair<uint32_t, uint32_t>> list(static_cast<size_t>(pairs), {1, 2});
        for (int i = 0; i < n; ++i)
            s += Table(static_cast<uint32_t>(i), list) + "-";
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t detail;  // 0: no failure
        size_t tables;
    } cases[] = {
        {"fifteen tables", tables(15, 1), 0, 15},
        {"sixteen tables", tables(16, 1), kDetailTooManyTables, 0},
        {"159 pairs", tables(10, 15) + tables(1, 9), 0, 11},
        {"160 pairs", tables(10, 15) + tables(1, 10), kDetailTooManyPairs, 0},
        {"a table that does not fit one message", tables(1, 16), kDetailTableTooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteImage image;
        image.Add(0x1000, c.bytes);
        int type = 0;
        EXPECT_EQ(image.Version(&type), 0);
        EXPECT_EQ(image.result.IsFailed(), c.detail != 0);
        EXPECT_EQ(image.result.detail, c.detail);
        if (c.detail != 0) {
            EXPECT_EQ(image.result.messageId, kMsgImageCheck);
            ASSERT_EQ(image.context.fatals.size(), 1u);
            EXPECT_EQ(image.context.fatals[0].message, kMsgImageCheck);
            EXPECT_EQ(image.context.fatals[0].detail, c.detail);
        } else {
            EXPECT_TRUE(image.context.fatals.empty());
            EXPECT_EQ(image.model.regionTables.size(), c.tables);
        }
    }
}

// --- flash layout ------------------------------------------------------------------------------

TEST(ImageFlashLayout, GivesBlocksTheirRegions) {
    struct BlockAt {
        uint32_t start;
        uint32_t size;
    };
    struct Case {
        const char* name;
        unsigned loaderType;
        std::vector<BlockAt> blocks;
        std::vector<uint32_t> ids;  // in address order
        std::array<uint32_t, 3> totals;
        uint32_t outside;
    } cases[] = {
        {"type 1 holds 256 KiB", 1, {{0x0, 16}, {0x3FFF0, 16}, {0x40000, 16}}, {0x3321, 0x3321, 0}, {32, 0, 0}, 1},
        // The last run is cut at the page: its part above 1 MiB is left out.
        {"other types hold 1 MiB", 7, {{0x0, 16}, {0x40000, 16}, {0xFFFF0, 32}}, {0x3321, 0x3321, 0x3321, 0},
         {48, 0, 0}, 1},
        {"type 5 has three regions", 5, {{0x10, 16}, {0x100000, 64}, {0x1000000, 8}, {0x2000000, 4}},
         {0x3321, 0x3322, 0x3323, 0}, {16, 64, 8}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteImage image;
        for (const BlockAt& b : c.blocks)
            image.Add(b.start, std::string(b.size, '\x5A'));
        ASSERT_TRUE(SortBlocks(&image.context, image.model).IsOk());
        std::array<uint32_t, 3> totals{};
        FlashAssignment result = AssignFlashRegions(&image.context, image.model, FlashLayoutFor(c.loaderType), totals);
        std::vector<uint32_t> ids;
        for (int number : BlocksInAddressOrder(image.model.blocks))
            ids.push_back(image.model.blocks[number - 1].regionId);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(totals, c.totals);
        EXPECT_EQ(result.blocksOutside, c.outside);
    }
}

TEST(ImageFlashLayout, CountsLinesAndListsTheBlocksLeftOut) {
    testsupport::TempDir dir;
    ByteImage image;
    image.context.folder = dir.Path();
    image.context.debug = true;
    // Block 1: no extended record, records 1-2. Then a linear record (3)
    // and block 2, records 4-5. The second file's block lies outside loader
    // type 1's flash.
    image.AddText(Data(0x100, 16) + Data(0x110, 16) + Linear(3) + Data(0xFFE0, 16) + Data(0xFFF0, 16) + End());
    image.AddText(Linear(4) + Data(0, 16) + Data(0x10, 16) + Data(0x20, 16) + End());
    ASSERT_TRUE(SortBlocks(&image.context, image.model).IsOk());
    std::array<uint32_t, 3> totals{};
    FlashAssignment result = AssignFlashRegions(&image.context, image.model, FlashLayoutFor(1), totals);
    // Lines sent: 2 (block 1 from its own first record), 3 (block 2 from its
    // extended record), 4 (block 3 from its extended record).
    EXPECT_EQ(result.lineTotal, 2u + 3u + 4u);
    EXPECT_EQ(result.blocksOutside, 1u);
    EXPECT_EQ(result.bytesOutside, 48u);
    EXPECT_EQ(totals[0], 64u);
    EXPECT_EQ(dir.Read("Inf3.inf"),
              "Bloques que se han quedado fuera porque no cabian en flash\r\n"
              "img.hex 0x40000 -> 0x4002f linea: 1\r\n");

    // Without the debug flag no report.
    testsupport::TempDir quiet;
    image.context.folder = quiet.Path();
    image.context.debug = false;
    AssignFlashRegions(&image.context, image.model, FlashLayoutFor(1), totals);
    EXPECT_FALSE(fs::exists(quiet / "Inf3.inf"));

    // The module download's total: every block but the last in address
    // order, last line less extended-address line.
    EXPECT_EQ(CountBlockLines(image.model.blocks), (2u - 0u) + (5u - 3u));
    EXPECT_EQ(CountBlockLines({}), 0u);
}
