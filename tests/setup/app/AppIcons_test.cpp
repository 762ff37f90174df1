// Every drawing in the icon folder is compiled in and renders at every size
// the program asks for; an id without a drawing gives nothing.
#include "setup/app/AppIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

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

TEST(AppIcons, EveryDrawingRendersAtEverySize)
{
    QGuiApplication app(g_argc, g_argv);
    const QDir folder(QStringLiteral(TARVIK_SOURCE_DIR "/setup/app/icons"));
    const auto files = folder.entryInfoList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        bool isNumber = false;
        const int id = file.completeBaseName().toInt(&isNumber);
        ASSERT_TRUE(isNumber) << file.fileName().toStdString() << ": icons are named by their id";
        EXPECT_TRUE(HasAppIcon(id)) << id;
        for (int size : kIconSizes) {
            const QPixmap pixmap = AppPixmap(id, size);
            ASSERT_FALSE(pixmap.isNull()) << id << " at " << size;
            EXPECT_EQ(pixmap.width(), size);
            EXPECT_TRUE(HasVisiblePixels(pixmap)) << id << " at " << size;
        }
        EXPECT_FALSE(AppIcon(id).isNull()) << id;
    }
}

TEST(AppIcons, UnknownIdGivesNothing)
{
    QGuiApplication app(g_argc, g_argv);
    EXPECT_FALSE(HasAppIcon(99999));
    EXPECT_TRUE(AppPixmap(99999, 16).isNull());
    EXPECT_TRUE(AppIcon(99999).isNull());
}

}  // namespace
