#include "setup/app/DocumentWindowPlacement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// Waits for the window's first show. The area places a new window on that
// show and the view fits its frame then or from a posted event, so the
// placement runs once the events of the show are done.
class FirstShowWatch : public QObject {
public:
    FirstShowWatch(QMdiArea& area, QMdiSubWindow& window) : QObject(&window), area_(&area), window_(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, window_, [area = area_, window = window_, self = this] {
                if (area && window)
                    PlaceInArea(*area, *window);
                self->deleteLater();
            });
        }
        return false;
    }

private:
    QPointer<QMdiArea> area_;
    QPointer<QMdiSubWindow> window_;
};

}  // namespace

void PrepareDocumentArea(QMdiArea& area)
{
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void PlaceWhenShown(QMdiArea& area, QMdiSubWindow& window)
{
    new FirstShowWatch(area, window);
}

void PlaceInArea(QMdiArea& area, QMdiSubWindow& window)
{
    if (window.isMaximized() || window.isMinimized())
        return;
    const QSize room = area.viewport()->size();
    if (room.isEmpty())
        return;
    window.setMinimumSize(window.size().boundedTo(kUsefulWindowSize).expandedTo(window.minimumSizeHint()).boundedTo(room));
    QRect place = window.geometry();
    place.setSize(place.size().boundedTo(room).expandedTo(window.minimumSize()));
    place.moveLeft(std::clamp(place.left(), 0, std::max(0, room.width() - place.width())));
    place.moveTop(std::clamp(place.top(), 0, std::max(0, room.height() - place.height())));
    if (place != window.geometry())
        window.setGeometry(place);
}
