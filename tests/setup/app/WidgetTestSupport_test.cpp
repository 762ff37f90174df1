// The widget tests' own helpers: a squeezed text is found, a roomy one is
// not, and a screenshot lands in the build's screenshot folder.
#include "tests/support/qt/WidgetTestSupport.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(WidgetTestSupport, FindsCutLabelsAndButtonsOnly)
{
    testsupport::TestApplication();
    QWidget window;
    auto* roomy = new QLabel(QStringLiteral("Port"), &window);
    roomy->setObjectName(QStringLiteral("1001"));
    roomy->setGeometry(0, 0, 200, 30);
    auto* squeezed = new QLabel(QStringLiteral("Velocidad de transmisi\u00f3n"), &window);
    squeezed->setObjectName(QStringLiteral("1002"));
    squeezed->setGeometry(0, 40, 30, 30);
    auto* button = new QPushButton(QStringLiteral("&Aceptar y guardar"), &window);
    button->setObjectName(QStringLiteral("1"));
    button->setGeometry(0, 80, 20, 30);
    window.resize(220, 120);
    window.show();
    testsupport::ProcessEvents();

    const auto cut = testsupport::FindCutTexts(&window);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].rfind("1002: ", 0), 0u);
    EXPECT_EQ(cut[1].rfind("1: ", 0), 0u);
    EXPECT_EQ(testsupport::FindControl<QLabel>(&window, 1001), roomy);

    window.resize(220, 120);
    squeezed->setGeometry(0, 40, 200, 30);
    button->setGeometry(0, 80, 200, 30);
    EXPECT_TRUE(testsupport::FindCutTexts(&window).empty());

    const std::string path = testsupport::SaveScreenshot(&window, "WidgetTestSupport");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).size() > 0);
}

// Cells and titles: a cell that cuts its text is found unless its tip shows
// the whole text; a title is found when a title bar of the window's width
// would cut it.
TEST(WidgetTestSupport, FindsCutCellsAndTitles)
{
    testsupport::TestApplication();
    const QString longText = QStringLiteral("Velocidad m\u00e1xima del eje en modo de posicionamiento");
    struct Case {
        const char* name;
        int width;
        bool tip;
        bool cut;
    };
    for (const Case& c : {Case{"roomy", 600, false, false}, Case{"cut", 80, false, true},
                          Case{"cut with its tip", 80, true, false}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* list = new QTableWidget(1, 2, &window);
        list->setObjectName(QStringLiteral("1045"));
        auto* item = new QTableWidgetItem(longText);
        if (c.tip)
            item->setToolTip(longText);
        list->setItem(0, 0, item);
        list->setItem(0, 1, new QTableWidgetItem(QStringLiteral("7")));
        list->setColumnWidth(0, c.width);
        list->setColumnWidth(1, 40);
        list->setGeometry(0, 0, 610, 100);
        // A list scrolls to its widest item: nothing of it is cut.
        auto* scrolled = new QListWidget(&window);
        scrolled->setObjectName(QStringLiteral("1046"));
        scrolled->addItem(longText);
        scrolled->setGeometry(0, 120, 100, 80);
        window.resize(620, 220);
        window.show();
        testsupport::ProcessEvents();
        const auto cut = testsupport::FindCutTexts(&window);
        ASSERT_EQ(cut.size(), c.cut ? 1u : 0u);
        if (c.cut) {
            EXPECT_EQ(cut[0].rfind("1045: ", 0), 0u);
        }
    }

    QWidget narrow;
    narrow.setObjectName(QStringLiteral("100"));
    narrow.setWindowTitle(QStringLiteral("About TarvikSetup"));
    narrow.resize(140, 60);
    narrow.show();
    testsupport::ProcessEvents();
    ASSERT_EQ(testsupport::FindCutTexts(&narrow).size(), 1u);
    EXPECT_EQ(testsupport::FindCutTexts(&narrow)[0], "100: About TarvikSetup");
    narrow.resize(400, 60);
    testsupport::ProcessEvents();
    EXPECT_TRUE(testsupport::FindCutTexts(&narrow).empty());
}

}  // namespace
