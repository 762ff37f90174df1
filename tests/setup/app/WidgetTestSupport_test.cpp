// The widget tests' own helpers: a squeezed text is found, a roomy one is
// not, and a screenshot lands in the build's screenshot folder.
#include "tests/support/qt/WidgetTestSupport.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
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

}  // namespace
