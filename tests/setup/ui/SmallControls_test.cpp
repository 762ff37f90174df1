// The header that paints itself, the LEDs, the bound button and the
// parameters toolbar.
#include "setup/ui/AppIcons.h"
#include "setup/ui/CLEDCtrl.h"
#include "setup/ui/CXHeaderCtrl.h"
#include "setup/ui/NvButton.h"
#include "setup/ui/NvTBarParametros.h"
#include "tests/setup/core/SimulatedDrive.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CXHeaderCtrl, ItemLayoutPlacesImageBitmapAndText)
{
    const QRect item(10, 0, 100, 20);  // already shrunk by the spacing
    const QSize image(16, 16);
    const struct {
        const char* name;
        QRect rect;
        QSize imageSize;
        int imageIndex;
        QSize bitmap;
        bool text;
        QRect expectImage, expectBitmap, expectText;
    } cases[] = {
        {"image index 0 shows no image", item, image, 0, {}, true, {}, {}, item},
        {"no image list", item, {}, 2, {}, true, {}, {}, item},
        {"image, then text", item, image, 1, {}, true, {10, 2, 16, 16}, {}, {32, 0, 78, 20}},
        {"bitmap right-aligned", item, {}, 0, {12, 12}, true, {}, {98, 4, 12, 12}, {10, 0, 82, 20}},
        {"image and bitmap", item, image, 2, {12, 12}, true, {10, 2, 16, 16}, {98, 4, 12, 12}, {32, 0, 60, 20}},
        {"bitmap wider than the room", item, image, 1, {80, 12}, true, {10, 2, 16, 16}, {}, {32, 0, 78, 20}},
        {"no text", item, image, 1, {}, false, {10, 2, 16, 16}, {}, {}},
        {"image cut to a narrow item", {10, 0, 8, 20}, image, 1, {}, true, {10, 2, 8, 16}, {}, {}},
        {"no width", {10, 0, 0, 20}, image, 1, {4, 4}, true, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HeaderItemLayout layout = LayoutHeaderItem(c.rect, CXHeaderCtrl::kSpacing, c.imageSize, c.imageIndex,
                                                         c.bitmap, c.text);
        EXPECT_EQ(layout.image, c.expectImage);
        EXPECT_EQ(layout.bitmap, c.expectBitmap);
        EXPECT_EQ(layout.text, c.expectText);
    }
}

TEST(CXHeaderCtrl, PaintsItemsWithTheirImagesAndTexts)
{
    testsupport::TestApplication();
    QTableWidget table(3, 3);
    auto* header = new CXHeaderCtrl(Qt::Horizontal, &table);
    header->setObjectName("header");
    table.setHorizontalHeader(header);
    header->SetImageList({AppPixmap(250, 16), AppPixmap(249, 16), AppPixmap(251, 16)});
    EXPECT_EQ(header->ImageSize(), QSize(16, 16));
    const char* titles[] = {"Parameter", "Value", "Units"};
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(titles[c]);
        item->setData(kHeaderImageRole, c);
        table.setHorizontalHeaderItem(c, item);
        table.setColumnWidth(c, 120);
    }
    table.resize(420, 140);
    table.show();
    testsupport::ProcessEvents();
    EXPECT_TRUE(testsupport::FindCutTexts(&table).empty());
    const QImage shot = header->viewport()->grab().toImage();
    // The frame's highlight along the top, the face below it.
    EXPECT_EQ(shot.pixelColor(60, 0), header->palette().color(QPalette::Light));
    EXPECT_EQ(shot.pixelColor(60, 1), header->palette().color(QPalette::Button));
    EXPECT_FALSE(testsupport::SaveScreenshot(&table, "CXHeaderCtrl").empty());

    QTableWidget empty(0, 0);
    auto* bare = new CXHeaderCtrl(Qt::Horizontal, &empty);
    empty.setHorizontalHeader(bare);
    empty.resize(200, 80);
    empty.show();
    testsupport::ProcessEvents();
    const QImage plain = bare->viewport()->grab().toImage();
    for (int x = 0; x < plain.width(); x += 7)
        for (int y = 0; y < plain.height(); y += 3)
            EXPECT_EQ(plain.pixelColor(x, y), bare->palette().color(QPalette::Button));
}

TEST(CLEDCtrl, SameStateChangesNothingAndAnyOtherStateCountsAsOne)
{
    testsupport::TestApplication();
    CLEDCtrl led;
    led.SetIcons(2, 1, 0);  // green when on, dark when off
    EXPECT_EQ(led.IconChanges(), 1);
    EXPECT_EQ(led.GetState(), 0);
    const QImage dark = AppPixmap(kLedIconIds[1], kLedIconSize).toImage();
    const QImage green = AppPixmap(kLedIconIds[2], kLedIconSize).toImage();
    EXPECT_EQ(led.pixmap().toImage(), dark);

    const struct {
        int state;
        int shown;
        int changes;
    } ticks[] = {{0, 0, 1}, {0, 0, 1}, {1, 1, 2}, {1, 1, 2}, {7, 1, 2}, {-1, 1, 2}, {0, 0, 3}, {5, 1, 4}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.state);
        led.SetState(t.state);
        EXPECT_EQ(led.GetState(), t.shown);
        EXPECT_EQ(led.IconChanges(), t.changes);
        EXPECT_EQ(led.pixmap().toImage(), t.shown ? green : dark);
    }
    led.SetIcons(9, 4, 3);  // index 9 is outside the table
    EXPECT_EQ(led.GetState(), 1);
    EXPECT_TRUE(led.pixmap().isNull());
    for (int id : kLedIconIds)
        EXPECT_TRUE(HasAppIcon(id)) << id;
}

class TippedButton : public NvButton {
public:
    using NvButton::NvButton;
    std::string tip;
    std::string GetToolTipText() override { return tip; }
};

TEST(NvButton, ShowsTheTipItsControlInterfaceGives)
{
    testsupport::TestApplication();
    TippedButton button("Run");
    NvQtlControl* control = &button;
    EXPECT_EQ(static_cast<NvButton&>(button).NvQtlControl::GetToolTipText(), "");
    button.show();
    QHelpEvent asked(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&button, &asked);
    EXPECT_FALSE(asked.isAccepted());
    button.tip = "Starts the motor";
    EXPECT_EQ(control->GetToolTipText(), "Starts the motor");
    QHelpEvent again(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&button, &again);
    EXPECT_TRUE(again.isAccepted());
}

TEST(NvTBarParametros, UsersChoiceBecomesTheActiveSetOfTheCurrentDrive)
{
    testsupport::TestApplication();
    coretest::SimulatedDrive sim;
    g_Drives.SetSize(2);
    g_Drives.SetCurrentIndex(1);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* bar = new NvTBarParametros(&window);
    layout->addWidget(bar);
    auto* combo = testsupport::FindControl<QComboBox>(&window, NvTBarParametros::kComboId);
    ASSERT_EQ(combo, bar->Combo());
    for (int set = 0; set < 8; ++set)
        combo->addItem(QString::number(set));
    combo->setCurrentIndex(5);  // the owner's selection writes nothing
    window.show();
    testsupport::ProcessEvents();
    sim.Pump();
    sim.MainWindow().Clear();

    combo->setFocus();
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Down);  // the third entry
    sim.Pump();
    EXPECT_EQ(NvTarvikInfo::GetActiveSet(1), 2);
    EXPECT_EQ(NvTarvikInfo::GetActiveSet(0), 0);
    int notices = 0;
    for (const auto& m : sim.MainWindow().Messages()) {
        if (m.msg == win::WM_APPNOTIFY && m.wParam == APPN_ACTIVESET) {
            ++notices;
            EXPECT_EQ(m.lParam, (1 << 16) | 2);
        }
    }
    EXPECT_EQ(notices, 1);
}

TEST(NvTBarParametros, ComboTakesThePlaceOfItsButtonAndTheRoomOfItsEntries)
{
    testsupport::TestApplication();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* bar = new NvTBarParametros(&window);
    layout->addWidget(bar);
    // A bar built from a resource: its buttons replace what was there.
    bar->clear();
    auto* before = bar->addAction(QStringLiteral("a"));
    bar->addAction(QStringLiteral("set"))->setObjectName(QStringLiteral("32979"));
    bar->addAction(QStringLiteral("b"));
    QComboBox* combo = bar->Combo();
    const QString wide = QStringLiteral("A parameter set with a long name 7");
    combo->addItem(wide);
    window.show();
    testsupport::ProcessEvents();

    EXPECT_FALSE(bar->PlaceCombo(12345, 80));
    ASSERT_TRUE(bar->PlaceCombo(32979, 80));
    testsupport::ProcessEvents();
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], before);
    EXPECT_EQ(bar->widgetForAction(actions[1]), combo);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_GE(combo->width(), 80);
    EXPECT_TRUE(testsupport::FindCutTexts(&window).empty()) << testsupport::FindCutTexts(&window).front();

    // The check of cut texts sees a box too narrow for its entry.
    auto* narrow = new QComboBox(&window);
    narrow->addItem(wide);
    narrow->setFixedWidth(60);
    layout->addWidget(narrow);
    testsupport::ProcessEvents();
    const std::vector<std::string> cut = testsupport::FindCutTexts(&window);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NE(cut[0].find(wide.toStdString()), std::string::npos) << cut[0];
}

}  // namespace
