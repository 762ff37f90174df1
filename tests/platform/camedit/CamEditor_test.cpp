// The cam editor through its methods and events: new, open and save (a
// saved project opens again unchanged), validation, undo and redo, zoom,
// languages, building cam files, and editing in the table and on the curve.
#include "platform/camedit/CamEditor.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace camedit;

struct Events {
    std::vector<std::pair<int32_t, std::string>> status;
    CamEditorControl::Events Make()
    {
        CamEditorControl::Events e;
        e.status = [this](int32_t kind, const std::string& text) { status.emplace_back(kind, text); };
        return e;
    }
};

class CamEditorTest : public testing::Test {
protected:
    CamEditorTest() { editor.SetEvents(events.Make()); }
    CamProfile Ramp() { return {Interpolation::Smooth, {{0, 0}, {90, 10}, {360, 0}}}; }

    struct Application {
        Application() { testsupport::TestApplication(); }
    } application;
    testsupport::TempDir dir;
    Events events;
    CamEditor editor;
};

TEST_F(CamEditorTest, ASavedProjectOpensAgainUnchanged)
{
    editor.SetProfile(Ramp());
    const std::string path = dir / "ramp.cpj";
    EXPECT_EQ(editor.SaveProject(path), 1);
    EXPECT_EQ(events.status.back().first, kStatusDone);
    EXPECT_EQ(editor.NewProject(), 1);
    EXPECT_TRUE(editor.Profile().points.empty());
    EXPECT_EQ(editor.OpenProject(path), 1);
    EXPECT_EQ(editor.Profile(), Ramp());
    auto* table = editor.findChild<QTableWidget*>("Points");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 4);  // three points and the empty row
    EXPECT_EQ(table->item(1, 1)->text(), "10");
    EXPECT_EQ(editor.findChild<QComboBox*>("Interpolation")->currentIndex(), 1);
}

TEST_F(CamEditorTest, FilesThatCannotBeUsedLeaveTheProfile)
{
    editor.SetProfile(Ramp());
    dir.Write("bad.cpj", "CPJ 1\nPOINT 1 x\n");
    for (const std::string& path : {dir / "bad.cpj", dir / "none.cpj"}) {
        EXPECT_EQ(editor.OpenProject(path), 0) << path;
        EXPECT_EQ(events.status.back().first, kStatusError);
        EXPECT_NE(events.status.back().second.find(path), std::string::npos);
        EXPECT_EQ(editor.Profile(), Ramp());
    }
    EXPECT_NE(events.status[0].second.find("2: a point"), std::string::npos);
    EXPECT_EQ(editor.SaveProject(dir / "no/such/folder.cpj"), 0);
    EXPECT_EQ(editor.SaveProject(""), 0);
}

TEST_F(CamEditorTest, Validation)
{
    EXPECT_EQ(editor.ValidateProfile(), 0);
    EXPECT_EQ(events.status.back(), (std::pair<int32_t, std::string>{kStatusError, EditorTextOf("ENGLISH", kTextTooFewPoints)}));
    editor.SetProfile({Interpolation::Linear, {{5, 0}, {1, 1}}});
    EXPECT_EQ(editor.ValidateProfile(), 0);
    EXPECT_EQ(events.status.back().second, EditorTextOf("ENGLISH", kTextMastersNotRising));
    editor.SetProfile(Ramp());
    EXPECT_EQ(editor.ValidateProfile(), 1);
    EXPECT_EQ(events.status.back().first, kStatusDone);
}

TEST_F(CamEditorTest, UndoRedoAndZoom)
{
    editor.SetProfile(Ramp());
    CamProfile second = Ramp();
    second.points.push_back({400, 1});
    editor.SetProfile(second);
    EXPECT_EQ(editor.Undo(), 1);
    EXPECT_EQ(editor.Profile(), Ramp());
    EXPECT_EQ(editor.Undo(), 0);
    EXPECT_TRUE(editor.Profile().points.empty());
    EXPECT_EQ(editor.Undo(), 0);
    EXPECT_EQ(events.status.back().second, EditorTextOf("ENGLISH", kTextNothingToUndo));
    EXPECT_EQ(editor.Redo(), 1);
    EXPECT_EQ(editor.Redo(), 0);
    EXPECT_EQ(editor.Profile(), second);
    EXPECT_EQ(editor.ZoomIn(), 200);
    EXPECT_EQ(editor.ZoomOut(), 100);
    for (int i = 0; i < 10; ++i)
        editor.ZoomOut();
    EXPECT_EQ(editor.Zoom(), 25);
}

TEST_F(CamEditorTest, TableAndCurveEdits)
{
    editor.resize(600, 300);
    editor.show();
    auto* table = editor.findChild<QTableWidget*>("Points");
    table->item(0, 0)->setText("10");
    table->item(0, 1)->setText("2");
    EXPECT_EQ(editor.Profile().points, (std::vector<CamPoint>{{10, 2}}));
    table->item(0, 1)->setText("x");  // refused: the point stays
    EXPECT_EQ(editor.Profile().points, (std::vector<CamPoint>{{10, 2}}));
    EXPECT_EQ(table->item(0, 1)->text(), "2");
    QWidget* curve = editor.findChild<QWidget*>("CamCurve");
    ASSERT_NE(curve, nullptr);
    QTest::mouseClick(curve, Qt::LeftButton, {}, QPoint(curve->width() - 5, 5));
    EXPECT_EQ(editor.Profile().points.size(), 2u);
    EXPECT_GT(editor.Profile().points[1].master, 10);
    EXPECT_EQ(editor.Undo(), 1);
    EXPECT_EQ(editor.Profile().points.size(), 1u);
}

TEST_F(CamEditorTest, LanguagesByTheirSettingWords)
{
    auto* table = editor.findChild<QTableWidget*>("Points");
    for (const char* language : {"CASTELLANO", "ENGLISH", "EUSKERA"}) {
        editor.SetLanguage(language);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text().toStdString(), EditorTextOf(language, kTextMaster));
    }
    EXPECT_STREQ(EditorTextOf("CASTELLANO", kTextSlave), "Esclavo");
    EXPECT_STREQ(EditorTextOf("OTHER", kTextSlave), "Slave");
    for (int id = 0; id < kEditorTextCount; ++id)
        for (const char* language : {"CASTELLANO", "ENGLISH", "EUSKERA"})
            EXPECT_STRNE(EditorTextOf(language, id), "") << language << " " << id;
}

TEST_F(CamEditorTest, CamFilesFromProjects)
{
    editor.SetProfile(Ramp());
    const std::string a = dir / "a.cpj";
    ASSERT_EQ(editor.SaveProject(a), 1);
    const std::string cam = dir / "out.cam";
    const uint32_t values[] = {1024, 5};
    EXPECT_EQ(editor.ConfigureCamFiles(2, values, {a, a}, cam), 1);
    const auto cams = ReadCamFile(dir.Read("out.cam"));
    ASSERT_TRUE(cams);
    EXPECT_EQ(*cams, (std::vector<CamEntry>{{1024, Ramp()}, {5, Ramp()}}));

    EXPECT_EQ(editor.ConfigureCamFiles(0, nullptr, {}, dir / "empty.cam"), 1);
    EXPECT_EQ(ReadCamFile(dir.Read("empty.cam")), std::vector<CamEntry>{});

    // A row without a project builds nothing and keeps the old cam file.
    EXPECT_EQ(editor.ConfigureCamFiles(2, values, {a, ""}, cam), 0);
    EXPECT_EQ(events.status.back().first, kStatusError);
    EXPECT_EQ(ReadCamFile(dir.Read("out.cam"))->size(), 2u);
    EXPECT_EQ(editor.ConfigureCamFiles(3, values, {a, a}, cam), 0);  // more than the names
}

TEST(CamEditorFactory, ByName)
{
    testsupport::TestApplication();
    std::unique_ptr<CamEditorControl> control(CreateControl(kCamEditorName, nullptr));
    EXPECT_NE(dynamic_cast<CamEditor*>(control.get()), nullptr);
    EXPECT_EQ(CreateControl("Other", nullptr), nullptr);
}

}  // namespace
