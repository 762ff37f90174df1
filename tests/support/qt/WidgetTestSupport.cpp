#include "tests/support/qt/WidgetTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QThread>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace testsupport {

namespace {

int g_argc = 1;
char g_name[] = "widget-test";
char* g_argv[] = {g_name, nullptr};

std::string Describe(const QWidget* widget, const QString& text)
{
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    return (name + QStringLiteral(": ") + text).toStdString();
}

// The text without its mnemonic marks, as it is drawn.
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

bool LabelCut(const QLabel* label)
{
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
        return false;
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    const QString text = Shown(label->text());
    if (label->wordWrap()) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
        return needed.height() > room.height();
    }
    const QRect needed = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
    return needed.width() > room.width() || needed.height() > room.height() + 1;
}

bool ButtonCut(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return false;
    const QSize hint = button->sizeHint();
    // A button or box whose size hint does not fit is drawn with its text cut.
    return button->width() < hint.width() - 1 || button->height() < hint.height() - 4;
}

// The room a window manager's title bar takes besides the title: the icon,
// three buttons and the margins.
constexpr int kTitleBarChrome = 120;

// A window title the title bar would cut: measured in the bold title font.
bool TitleCut(const QWidget* window, int chrome)
{
    const QString title = window->windowTitle();
    if (title.isEmpty())
        return false;
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + chrome > window->width();
}

// The text of a cell is drawn whole, or its tip gives it whole.
void CheckCell(const QAbstractItemView* view, const QModelIndex& index, std::vector<std::string>& cut)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    QRect room = view->visualRect(index);
    if (room.isEmpty() || !room.intersects(view->viewport()->rect()))
        return;
    const QVariant fontData = index.data(Qt::FontRole);
    const QFont font = fontData.canConvert<QFont>() ? fontData.value<QFont>() : view->font();
    const QFontMetrics metrics(font);
    int needed = 0;
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        needed = std::max(needed, metrics.horizontalAdvance(line));
        ++lines;
    }
    // The item's margins (the style's focus frame), its icon and its check box.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int taken = margin;
    if (!index.data(Qt::DecorationRole).isNull())
        taken += view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
    if (index.data(Qt::CheckStateRole).isValid())
        taken += view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 4;
    const bool fits = needed + taken <= room.width() && metrics.height() * lines <= room.height() + 1;
    if (fits || index.data(Qt::ToolTipRole).toString() == text)
        return;
    cut.push_back(Describe(view, text));
}

void CheckCells(const QAbstractItemView* view, const QModelIndex& parent, std::vector<std::string>& cut)
{
    const QAbstractItemModel* model = view->model();
    const auto* tree = qobject_cast<const QTreeView*>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            CheckCell(view, index, cut);
            if (column == 0 && tree && tree->isExpanded(index))
                CheckCells(view, index, cut);
        }
    }
}

}  // namespace

QApplication& TestApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    // Never destroyed: Qt's own statics may be gone when exit handlers run.
    static QApplication* app = new QApplication(g_argc, g_argv);
    return *app;
}

void ProcessEvents(int ms)
{
    TestApplication();
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (ms > 0)
            QThread::msleep(1);
        // Windows closed with WA_DeleteOnClose go as the event loop would let them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (timer.elapsed() < ms);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ProcessEventsUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        ProcessEvents(1);
    }
    return true;
}

std::string SaveScreenshot(QWidget* widget, const std::string& name)
{
    if (!widget)
        return {};
    if (!widget->isVisible())
        widget->show();
    ProcessEvents(20);
    const QString folder = QStringLiteral(TARVIK_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
    return widget->grab().save(path) ? path.toStdString() : std::string();
}

std::vector<std::string> FindCutTexts(QWidget* top)
{
    std::vector<std::string> cut;
    if (!top)
        return cut;
    ProcessEvents();
    auto widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    if (top->isWindow() && TitleCut(top, kTitleBarChrome))
        cut.push_back(Describe(top, top->windowTitle()));
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(top) && widget != top)
            continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget)) {
            // Qt draws the title bar of a window inside the frame.
            if (!sub->isMaximized() && !sub->isMinimized() && TitleCut(sub, kTitleBarChrome))
                cut.push_back(Describe(sub, sub->windowTitle()));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            if (view->model() && view->isVisible())
                CheckCells(view, view->rootIndex(), cut);
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (LabelCut(label))
                cut.push_back(Describe(label, label->text()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!qobject_cast<QToolButton*>(button) && ButtonCut(button))
                cut.push_back(Describe(button, button->text()));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            const QFontMetrics metrics(group->font());
            if (!group->title().isEmpty() && metrics.horizontalAdvance(Shown(group->title())) + 16 > group->width())
                cut.push_back(Describe(group, group->title()));
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            if (!header->isVisible() || !header->model())
                continue;
            const QFontMetrics metrics(header->font());
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString text = header->model()->headerData(section, header->orientation()).toString();
                if (header->orientation() == Qt::Horizontal && !text.isEmpty() &&
                    metrics.horizontalAdvance(text) + 8 > header->sectionSize(section))
                    cut.push_back(Describe(header, text));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // The chosen entry as the closed box shows it, beside its arrow.
            if (combo->isEditable() || !combo->isVisible() || combo->currentText().isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            option.currentText = combo->currentText();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            const QFontMetrics metrics(combo->font());
            if (metrics.horizontalAdvance(combo->currentText()) > field.width())
                cut.push_back(Describe(combo, combo->currentText()));
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            const QFontMetrics metrics(tabs->font());
            for (int tab = 0; tab < tabs->count(); ++tab) {
                const QString text = Shown(tabs->tabText(tab));
                if (metrics.horizontalAdvance(text) + 8 > tabs->tabRect(tab).width())
                    cut.push_back(Describe(tabs, text));
            }
        }
    }
    return cut;
}

}  // namespace testsupport
