// The sheet in a view: fit size, placement under the view's own controls,
// scrolling, the tab-change veto with clicks and Alt mnemonics, page enable.
#include "platform/win/qt/QtHost.h"
#include "setup/ui/CPropPgFormView.h"
#include "setup/ui/CViewPropertyPage.h"
#include "setup/ui/CViewPropertySheet.h"
#include "setup/core/LanguageLibrary.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/LanguageTestSupport.h"
#include "tests/support/qt/WidgetTestSupport.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::ProcessEvents;

TEST(SheetFitSize, WiderPartGivesTheWidthAndOnlyTheSecondTabIsTakenOff)
{
    const struct {
        const char* name;
        QSize extent;
        int margin;
        QSize sheet;
        int secondTab;
        QSize fit;
    } cases[] = {
        {"no own controls, one page", {0, 0}, 3, {300, 200}, 0, {300, 203}},
        {"no own controls, two pages", {0, 0}, 3, {300, 200}, 22, {300, 181}},
        {"form wider than the sheet", {400, 50}, 3, {300, 200}, 22, {400, 231}},
        {"sheet wider than the form", {100, 50}, 10, {300, 200}, 22, {300, 238}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SheetFitSize(c.extent, c.margin, c.sheet, c.secondTab), c.fit);
    }
}

// A page with a few labelled fields.
class FieldsPage : public CViewPropertyPage {
public:
    FieldsPage(int id, const QString& title, const QStringList& labels) : CViewPropertyPage(id)
    {
        setWindowTitle(title);
        auto* layout = new QFormLayout(this);
        for (const QString& label : labels)
            layout->addRow(label, new QLineEdit(this));
        layout->addRow(new QCheckBox(labels.front(), this));
    }
};

QString Text(int id)
{
    return win::qt::ToQString(LoadResourceString(id));
}

// A view with a line of own controls over a sheet of two pages, as the
// wizards and set-up views are built.
class TwoPageView : public CPropPgFormView {
public:
    explicit TwoPageView(bool ownControls = true, int pages = 2) : CPropPgFormView(134), pages_(pages)
    {
        if (ownControls) {
            auto* form = new QHBoxLayout(Form());
            form->addWidget(new QLabel(Text(50140), Form()));
            form->addWidget(new QLineEdit(Form()));
        }
    }
    bool Create(QWidget* parent) override
    {
        if (!CPropPgFormView::Create(parent))
            return false;
        first = new FieldsPage(333, "&general " + Text(50140), {Text(35101), Text(35104)});
        Sheet().AddPage(first);
        if (pages_ > 1) {
            second = new FieldsPage(334, "&Filter " + Text(35154), {Text(35151), Text(35152), Text(35153)});
            Sheet().AddPage(second);
        }
        return Sheet().Create(this, CViewPropertySheet::kDefaultStyle, 0);
    }
    FieldsPage* first = nullptr;
    FieldsPage* second = nullptr;

private:
    int pages_;
};

class SheetInView : public ::testing::Test {
protected:
    SheetInView()
    {
        testsupport::TestApplication();
        testsupport::UseLanguageLibrary("ENGLISH");
    }
    ~SheetInView() override { SetCurrentLanguageLibrary(nullptr); }


    // The view opened in a sub-window of an MDI area, as the program does.
    TwoPageView* Open(bool ownControls = true, int pages = 2)
    {
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 800);
        auto* view = new TwoPageView(ownControls, pages);
        EXPECT_TRUE(view->Create(nullptr));
        QMdiSubWindow* sub = area->addSubWindow(view);
        sub->setObjectName("PropertySheetFrame");
        area->show();
        sub->show();
        view->OnInitialUpdate();
        area->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(area.get()));
        ProcessEvents();
        return view;
    }

    static QPoint SheetInViewport(TwoPageView* view)
    {
        return view->Sheet().mapTo(view->viewport(), QPoint(0, 0));
    }

    std::unique_ptr<QMdiArea> area;
};

TEST_F(SheetInView, FrameFitsFormAndSheetAndTheSheetSitsBelowTheOwnControls)
{
    TwoPageView* view = Open();
    const QSize extent = view->GetStoredExtent();
    EXPECT_GT(extent.height(), 0);
    EXPECT_EQ(view->viewport()->size(), view->FitSize());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(SheetInViewport(view), QPoint(0, extent.height() + CPropPgFormView::kDefaultTopMargin));
    // The fit takes the second tab's row off what the sheet recorded.
    EXPECT_EQ(view->FitSize().height(), extent.height() + 3 + view->Sheet().GetCreationSize().height() -
                                            view->Sheet().GetSecondTabHeight());
    EXPECT_GE(view->Sheet().height(), view->Sheet().sizeHint().height());
    EXPECT_TRUE(testsupport::FindCutTexts(area.get()).empty());
    EXPECT_FALSE(testsupport::SaveScreenshot(area->currentSubWindow(), "PropertySheetView").empty());

    // Measuring again with the sheet in place keeps it right below the form.
    view->RecalcLayout();
    ProcessEvents();
    EXPECT_EQ(view->GetStoredExtent(), extent);
    EXPECT_EQ(SheetInViewport(view).y(), extent.height() + 3);
}

TEST_F(SheetInView, OnePageAndNoOwnControlsStartsTheSheetAtTheMargin)
{
    TwoPageView* view = Open(false, 1);
    EXPECT_EQ(view->GetStoredExtent(), QSize(0, 0));
    EXPECT_EQ(view->Sheet().GetSecondTabHeight(), 0);
    EXPECT_EQ(view->FitSize(), view->Sheet().GetCreationSize() + QSize(0, 3));
    EXPECT_EQ(SheetInViewport(view), QPoint(0, 3));
    EXPECT_EQ(view->viewport()->size(), view->FitSize());
}

TEST_F(SheetInView, ScrollingMovesTheSheetAndTheMarginWaitsForTheNextLayout)
{
    TwoPageView* view = Open();
    const int top = view->GetStoredExtent().height() + 3;
    QMdiSubWindow* sub = area->currentSubWindow();
    sub->resize(sub->size() - QSize(150, 150));
    ProcessEvents();
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    view->verticalScrollBar()->setValue(20);
    view->horizontalScrollBar()->setValue(10);
    ProcessEvents();
    EXPECT_EQ(SheetInViewport(view), QPoint(-10, top - 20));
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);

    view->SetTopMargin(10, false);
    ProcessEvents();
    EXPECT_EQ(view->GetTopMargin(), 10);
    EXPECT_EQ(SheetInViewport(view).y(), top);
    view->SetTopMargin(10, true);
    ProcessEvents();
    EXPECT_EQ(SheetInViewport(view).y(), top + 7);
    EXPECT_EQ(view->viewport()->size(), view->FitSize());
}

TEST_F(SheetInView, RefusedTabChangesGoBackAndAltMnemonicsPickTabs)
{
    TwoPageView* view = Open();
    CViewPropertySheet& sheet = view->Sheet();
    QSignalSpy changed(&sheet, &CViewPropertySheet::PageChanged);
    QWidget* target = view->first->findChild<QLineEdit*>();

    sheet.EnableTabChange(false);
    QTest::mouseClick(sheet.tabBar(), Qt::LeftButton, {}, sheet.tabBar()->tabRect(1).center());
    ProcessEvents();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    QTest::keyClick(target, Qt::Key_F, Qt::AltModifier);
    ProcessEvents();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(changed.count(), 0);

    sheet.EnableTabChange(true);
    const struct {
        Qt::Key key;
        int page;
    } keys[] = {{Qt::Key_F, 1}, {Qt::Key_1, 1}, {Qt::Key_G, 0}, {Qt::Key_X, 0}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QTest::keyClick(target, k.key, Qt::AltModifier);
        ProcessEvents();
        EXPECT_EQ(sheet.GetActiveIndex(), k.page);
    }
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    EXPECT_EQ(changed[1][0].toInt(), 0);

    // The program's own choice passes even while the user's are refused.
    sheet.EnableTabChange(false);
    sheet.SetActivePage(1);
    ProcessEvents();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    QTest::mouseClick(sheet.tabBar(), Qt::LeftButton, {}, sheet.tabBar()->tabRect(0).center());
    ProcessEvents();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
}

// A wizard swaps pages on a notification: pages leave the sheet and come
// back, and the refusal of the user's tab changes keeps working on the
// positions that moved.
TEST_F(SheetInView, PagesLeaveTheSheetAndComeBack)
{
    TwoPageView* view = Open();
    CViewPropertySheet& sheet = view->Sheet();
    QSignalSpy changes(&sheet, &CViewPropertySheet::PageChanged);
    sheet.SetActivePage(1);
    sheet.EnableTabChange(false);
    changes.clear();

    // The shown page goes: the other one shows, and the view hears of it
    // though the user's tab changes are refused.
    sheet.RemovePage(view->second);
    std::unique_ptr<FieldsPage> second(view->second);
    ProcessEvents();
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetPage(sheet.GetActiveIndex()), view->first);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(second->parentWidget(), nullptr) << "the sheet never deletes a page it gave back";
    EXPECT_FALSE(second->isVisible());

    // Nothing for a page or a position the sheet does not have.
    FieldsPage stranger(335, QStringLiteral("&x"), {QStringLiteral("y")});
    sheet.RemovePage(&stranger);
    sheet.RemovePage(3);
    sheet.RemovePage(-1);
    EXPECT_EQ(sheet.GetPageCount(), 1);

    // Back in and shown; then the page before it goes: the shown page stays,
    // and a refused click on another tab comes back to it, not to its old
    // position.
    sheet.AddPage(second.release());
    sheet.SetActivePage(1);
    sheet.RemovePage(0);
    std::unique_ptr<FieldsPage> first(view->first);
    EXPECT_EQ(sheet.GetPage(sheet.GetActiveIndex()), view->second);
    sheet.AddPage(first.release());
    changes.clear();
    sheet.tabBar()->setCurrentIndex(1);  // the user's click
    ProcessEvents();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetPage(0), view->second);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SheetInView, PageEnableSwitchesEveryControlAndCreateNeedsAParent)
{
    TwoPageView* view = Open();
    FieldsPage* page = view->first;
    EXPECT_TRUE(page->IsPageEnabled());
    page->EnablePage(false);
    EXPECT_FALSE(page->IsPageEnabled());
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(child->isEnabled());
    page->EnablePage(true);
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(child->isEnabled());
    QRect rect;
    page->GetPageRect(&rect);
    EXPECT_EQ(rect, QRect(QPoint(0, 0), page->sizeHint()));

    CViewPropertySheet orphan;
    EXPECT_FALSE(orphan.Create(nullptr));
    EXPECT_FALSE(orphan.IsCreated());
    QWidget holder;
    CViewPropertySheet* hidden = new CViewPropertySheet;
    EXPECT_TRUE(hidden->Create(&holder, 0, 0));
    EXPECT_FALSE(hidden->isVisibleTo(&holder));
}

TEST_F(SheetInView, NoTextIsCutInAnyLanguage)
{
    for (const char* language : testsupport::kLanguages) {
        SCOPED_TRACE(language);
        testsupport::UseLanguageLibrary(language);
        TwoPageView* view = Open();
        for (int page = 0; page < 2; ++page) {
            view->Sheet().SetActivePage(page);
            ProcessEvents();
            const auto cut = testsupport::FindCutTexts(area.get());
            EXPECT_TRUE(cut.empty()) << cut.front();
        }
    }
}

}  // namespace
