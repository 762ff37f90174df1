// Every drawing of the icon and bitmap folders is compiled in and renders at
// every size the program asks for, each id drawn once per space; an id
// without a drawing gives nothing.
#include "setup/ui/AppIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

int g_argc = 1;
char g_name[] = "test";
char* g_argv[] = {g_name, nullptr};

bool HasVisiblePixels(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

// The drawings of one id space: the folder's SVG files by the id of their
// name. An id named twice ("131.svg" and "0131.svg") is reported.
std::map<int, QString> DrawingsOf(const char* folderName, std::vector<std::string>& problems)
{
    std::map<int, QString> ids;
    const QDir folder(QStringLiteral(TARVIK_SOURCE_DIR "/setup/ui/") + QString::fromLatin1(folderName));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.svg")}, QDir::Files)) {
        bool isNumber = false;
        const int id = file.completeBaseName().toInt(&isNumber);
        if (!isNumber || id <= 0) {
            problems.push_back(file.fileName().toStdString() + ": drawings are named by their id");
            continue;
        }
        if (!ids.emplace(id, file.fileName()).second)
            problems.push_back(std::string(folderName) + ": id " + std::to_string(id) + " is drawn twice");
    }
    return ids;
}

TEST(AppIcons, EveryDrawingRendersAtEverySize)
{
    QGuiApplication app(g_argc, g_argv);
    std::vector<std::string> problems;
    const std::map<int, QString> icons = DrawingsOf("icons", problems);
    const std::map<int, QString> bitmaps = DrawingsOf("bitmaps", problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    ASSERT_FALSE(icons.empty());
    ASSERT_FALSE(bitmaps.empty());
    for (const auto& [id, file] : icons) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(HasAppIcon(id));
        for (int size : kIconSizes) {
            const QPixmap pixmap = AppPixmap(id, size);
            ASSERT_FALSE(pixmap.isNull()) << "at " << size;
            EXPECT_EQ(pixmap.width(), size);
            EXPECT_TRUE(HasVisiblePixels(pixmap)) << "at " << size;
        }
        EXPECT_FALSE(AppIcon(id).isNull());
    }
    for (const auto& [id, file] : bitmaps) {
        SCOPED_TRACE("bitmap " + file.toStdString());
        EXPECT_TRUE(HasAppBitmap(id));
        const QPixmap pixmap = AppBitmap(id, 16);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.height(), 16);
        EXPECT_TRUE(HasVisiblePixels(pixmap));
    }
}

// Icons and bitmaps are two id spaces: the oscilloscope window's icon 131 is
// not the grid's check image, bitmap 131, and neither stands in for the other.
TEST(AppIcons, IconsAndBitmapsAreSeparateIdSpaces)
{
    QGuiApplication app(g_argc, g_argv);
    ASSERT_TRUE(HasAppIcon(131));
    ASSERT_TRUE(HasAppBitmap(131));
    EXPECT_NE(AppPixmap(131, 32).toImage(), AppBitmap(131, 32).toImage());
    EXPECT_TRUE(HasAppIcon(128));
    EXPECT_FALSE(HasAppBitmap(128)) << "an icon's id names no bitmap";
    EXPECT_TRUE(AppBitmap(128, 16).isNull());
}

// Every document template's window has an icon of its own (templates 7 and
// 11 share resource 137).
TEST(AppIcons, EachTemplateWindowHasItsOwnIcon)
{
    QGuiApplication app(g_argc, g_argv);
    const int templates[] = {129, 130, 131, 132, 133, 135, 136, 137, 138, 139, 155};
    std::map<int, QImage> seen;
    for (int id : templates) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(HasAppIcon(id));
        const QImage image = AppPixmap(id, 32).toImage();
        for (const auto& [other, drawn] : seen)
            EXPECT_NE(image, drawn) << "drawn as " << other;
        seen.emplace(id, image);
    }
}

TEST(AppIcons, UnknownIdGivesNothing)
{
    QGuiApplication app(g_argc, g_argv);
    EXPECT_FALSE(HasAppIcon(99999));
    EXPECT_TRUE(AppPixmap(99999, 16).isNull());
    EXPECT_TRUE(AppIcon(99999).isNull());
    EXPECT_FALSE(HasAppBitmap(99999));
    EXPECT_TRUE(AppBitmap(99999, 16).isNull());
}

}  // namespace
