#include "setup/ui/AppIcons.h"

#include <QFile>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <map>

namespace {

QString IconPath(int id)
{
    return QStringLiteral(":/icons/%1.svg").arg(id);
}

QPixmap Render(const QString& path, int height, bool square)
{
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || height <= 0)
        return {};
    const QSize drawing = renderer.defaultSize();
    int width = height;
    if (!square && drawing.height() > 0)
        width = std::max(1, (drawing.width() * height + drawing.height() / 2) / drawing.height());
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

}  // namespace

bool HasAppIcon(int id)
{
    return QFile::exists(IconPath(id));
}

QPixmap AppPixmap(int id, int size)
{
    return Render(IconPath(id), size, true);
}

QString AppBitmapPath(int id)
{
    return QStringLiteral(":/bitmaps/%1.svg").arg(id);
}

bool HasAppBitmap(int id)
{
    return QFile::exists(AppBitmapPath(id));
}

QPixmap AppBitmap(int id, int height)
{
    return Render(AppBitmapPath(id), height, false);
}

QIcon AppIcon(int id)
{
    // Rendered once per id: toolbars ask for the same icons on every update.
    static std::map<int, QIcon> cache;
    if (auto found = cache.find(id); found != cache.end())
        return found->second;
    QIcon icon;
    if (HasAppIcon(id)) {
        for (int size : kIconSizes)
            icon.addPixmap(AppPixmap(id, size));
    }
    cache.emplace(id, icon);
    return icon;
}
