#include "setup/app/AppIcons.h"

#include <QFile>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <map>

namespace {

QString IconPath(int id)
{
    return QStringLiteral(":/icons/%1.svg").arg(id);
}

}  // namespace

bool HasAppIcon(int id)
{
    return QFile::exists(IconPath(id));
}

QPixmap AppPixmap(int id, int size)
{
    QSvgRenderer renderer(IconPath(id));
    if (!renderer.isValid() || size <= 0)
        return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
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
