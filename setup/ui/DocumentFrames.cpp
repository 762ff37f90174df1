#include "setup/ui/DocumentFrames.h"

#include "platform/win/qt/QtHost.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/CommandRouting.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/ui/WindowFactories.h"
#include "setup/ui/WindowSupport.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>

CMDIChildWnd::CMDIChildWnd()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CMDIChildWnd::~CMDIChildWnd()
{
    // The view goes while the frame is still whole: what it does on its way
    // (leaving its slot, updating the commands) finds no half-gone frame
    // and no view.
    QWidget* view = view_;
    view_ = nullptr;
    document_ = nullptr;
    delete view;
}

bool CMDIChildWnd::Create(QWidget* view, int templateIndex)
{
    view_ = view;
    templateIndex_ = templateIndex;
    if (!OnCreate(view))
        return false;
    view->installEventFilter(this);
    return true;
}

bool CMDIChildWnd::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QMdiSubWindow::eventFilter(watched, event);
    // The frame shows the view's title, even one level down in a frame with
    // bars, and the template's document name while the view has none.
    if (watched == view_ && event->type() == QEvent::WindowTitleChange)
        setWindowTitle(view_->windowTitle().isEmpty() ? win::qt::ToQString(TemplateTitle(templateIndex_))
                                                      : view_->windowTitle());
    return handled;
}

bool CMDIChildWnd::OnCreate(QWidget* view)
{
    setWidget(view);
    return true;
}

QMainWindow* CMDIChildWnd::HostWithBars(QWidget* view)
{
    auto* bars = new QMainWindow;
    bars->setObjectName(QStringLiteral("FrameBars"));
    bars->setCentralWidget(view);
    setWidget(bars);
    return bars;
}

QToolBar* CMDIChildWnd::AddResourceToolBar(QMainWindow* bars, const std::string& name)
{
    auto* toolbar = new QToolBar(bars);
    if (!AddResourceToolBar(bars, toolbar, name)) {
        delete toolbar;
        return nullptr;
    }
    return toolbar;
}

bool CMDIChildWnd::AddResourceToolBar(QMainWindow* bars, QToolBar* toolbar, const std::string& name)
{
    toolbar->setObjectName(QString::fromStdString(name));
    toolbar->setIconSize(QSize(24, 24));
    const bool built = BuildToolBar(toolbar, name, [this, toolbar](int id) {
        QAction* action = MakeCommandAction(id, toolbar);
        QObject::connect(action, &QAction::triggered, this, [this, id] {
            if (!RouteCommand(WindowCommandTargets(this), id))
                RouteCommand({FrameCommandTarget()}, id);
        });
        return action;
    });
    if (!built)
        return false;
    bars->addToolBar(Qt::TopToolBarArea, toolbar);
    return true;
}

void CMDIChildWnd::UpdateToolBarStates(QToolBar* toolbar)
{
    if (!toolbar)
        return;
    const std::vector<CommandTarget*> route = WindowCommandTargets(this);
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator() || action->objectName().isEmpty())
            continue;
        const std::optional<CommandUpdate> update = RouteUpdate(route, action->objectName().toInt());
        action->setEnabled(update && update->enabled);
        if (update && update->checked && action->isCheckable())
            action->setChecked(*update->checked);
    }
}

CMDIChildWnd* FrameOfView(const QWidget* view)
{
    for (QWidget* up = view ? view->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(up))
            return frame->GetActiveView() == view ? frame : nullptr;
    return nullptr;
}

CDocument* DocumentOfView(const QWidget* view)
{
    const CMDIChildWnd* frame = FrameOfView(view);
    return frame ? frame->GetActiveDocument() : nullptr;
}

CMDIChildWnd* MakeDocumentWindow(int templateIndex, int drive)
{
    if (templateIndex < 0 || templateIndex >= kDocTemplateCount)
        return nullptr;
    QWidget* view = CreateTemplateView(templateIndex, drive);
    if (!view)
        return nullptr;
    CMDIChildWnd* frame = CreateTemplateFrame(templateIndex);
    if (!frame->Create(view, templateIndex)) {
        // The view goes with the frame, whether or not the frame took it.
        if (!view->parent())
            view->setParent(frame);
        delete frame;
        return nullptr;
    }
    const DocTemplateInfo& info = GetDocTemplateInfo(templateIndex);
    frame->setObjectName(QString::number(info.resourceId));
    frame->setWindowIcon(AppIcon(info.resourceId));
    frame->setWindowTitle(view->windowTitle().isEmpty() ? win::qt::ToQString(TemplateTitle(templateIndex))
                                                        : view->windowTitle());
    CDocument* document = CreateTemplateDocument(templateIndex, frame);
    document->SetView(view);
    frame->SetDocument(document);
    return frame;
}
