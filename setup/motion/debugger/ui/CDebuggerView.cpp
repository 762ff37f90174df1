#include "setup/motion/debugger/ui/CDebuggerView.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/MenuBuilder.h"
#include "setup/ui/SystemColors.h"
#include "setup/ui/WindowSupport.h"
#include "setup/ui/XStatusBar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontDialog>
#include <QMainWindow>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolBar>

namespace {

// Command class 3: connected and the motion-control option installed.
constexpr int kDebuggerCommandClass = 3;
constexpr int kPaneStatus = 0;
constexpr int kPaneState = 2;
constexpr int kPaneMode = 4;
constexpr int kPaneLine = 6;
constexpr int kPaneCaret = 8;

std::string GroupText(int index)
{
    return NvTarvikInfo::GetText(index, kDebuggerTextGroup);
}

QColor ColourOf(uint32_t rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

COLORREF ColorRefOf(uint32_t rgb)
{
    return ColorRef(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>(rgb & 0xFF));
}

}  // namespace

DebuggerFont& DebuggerFontSettings()
{
    static DebuggerFont font;
    return font;
}

bool CDebuggerFrm::OnCreate(QWidget* view)
{
    QMainWindow* bars = HostWithBars(view);
    toolBar_ = AddResourceToolBar(bars, std::to_string(kDebuggerTemplateId));
    if (toolBar_ == nullptr)
        return false;
    toolBar_->setObjectName(QString::number(kDebuggerTemplateId));
    auto* bar = new XStatusBar();
    std::vector<uint32_t> ids(std::begin(kDebuggerIndicators), std::end(kDebuggerIndicators));
    if (!bar->CreateStatusBar(bars, ids, SBPS_STRETCH)) {
        delete bar;
        return false;
    }
    statusBar_ = bar;
    for (int pane : {0, 2, 4, 6, 8})
        bar->SetPaneText(pane, " ");
    if (auto* debugger = dynamic_cast<CDebuggerView*>(view))
        debugger->Session().ResetRunState();
    return true;
}

CDebuggerView::CDebuggerView(int drive)
    : QtWindow(this), drive_(drive), slot_(drive, kDocumentSlot, Id())
{
    setObjectName(QStringLiteral("CDebuggerView"));
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setAcceptRichText(false);
    SetLeftMargin();
    setWindowTitle(win::qt::ToQString(GroupText(kTextDebuggerTitle)));
    session_ = std::make_unique<DebuggerSession>(Services());
    session_->ResetRunState();
    ApplyFont(DebuggerFontSettings());
    timer_.setInterval(kPollPeriodMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The line is another window's while its work runs.
        if (!DriveIoRunner::IsRunning())
            session_->Tick();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { ShowCaretLine(); });
}

CDebuggerView::~CDebuggerView()
{
    timer_.stop();
    DebugSourcePath().clear();
}

CDebuggerFrm* CDebuggerView::Frame() const
{
    return dynamic_cast<CDebuggerFrm*>(FrameOfView(this));
}

void CDebuggerView::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    if (!initialised_) {
        initialised_ = true;
        UpdateToolbar(session_->Status());
        // However the frame closes, a running program is stopped first.
        if (QWidget* frame = FrameOfView(this))
            frame->installEventFilter(this);
    }
}

bool CDebuggerView::DriveIo(const std::function<int()>& work)
{
    int code = -1;
    // False too when the window went while the work ran.
    if (!DriveIoRunner::Run(Id(), [&] { code = work(); }))
        return false;
    return code == 0;
}

void CDebuggerView::SetLeftMargin()
{
    QTextFrameFormat margins = document()->rootFrame()->frameFormat();
    margins.setLeftMargin(kLeftMargin);
    document()->rootFrame()->setFrameFormat(margins);
}

DebuggerServices CDebuggerView::Services()
{
    DebuggerServices s;
    s.readVar = [this](const std::string& name, std::string& value) {
        std::string read;
        const bool done = DriveIo([&] { return NvTarvikInfo::ReadVar(drive_, name, read, true); });
        if (done)
            value = read;
        return done;
    };
    s.writeVar = [this](const std::string& name, const std::string& value) {
        return DriveIo([&] { return NvTarvikInfo::WriteVar(drive_, name, value, true); });
    };
    s.uploadCompiled = [this]() -> std::optional<std::string> {
        if (!DriveIo([&] { return NvTarvikInfo::ReadTabIntoTmp(drive_, "1.MCC", "tmp.tmp", true); }))
            return std::nullopt;
        return NvTarvikInfo::GetFullPath("TMP\\tmp.tmp");
    };
    s.showText = [this](int text) {
        win::MessageBox(Id(), GroupText(text), GroupText(kTextDebuggerTitle), win::MB_OK | win::MB_ICONINFORMATION);
    };
    s.showSource = [this](const std::string& text, const std::string& path) {
        setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        SetLeftMargin();
        ApplyFont(DebuggerFontSettings());
        const QString title = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
        setWindowTitle(title);
        if (QWidget* frame = FrameOfView(this))
            frame->setWindowTitle(title);
    };
    s.styleLine = [this](int index, LineStyle style) { StyleLine(index, style); };
    s.pollTimer = [this](bool running) {
        if (running)
            timer_.start();
        else
            timer_.stop();
    };
    s.showRunStatus = [this](const RunDisplay& display) { ShowRunStatus(display); };
    s.updateToolbar = [this](int status) { UpdateToolbar(status); };
    s.caretLine = [this] { return CaretLine(); };
    return s;
}

void CDebuggerView::StyleLine(int lineIndex, LineStyle style)
{
    const QTextBlock block = document()->findBlockByNumber(lineIndex);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(ColourOf(style.rgb));
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    cursor.mergeCharFormat(format);
    // Only the colour and weight of the text: the caret rests at the line's end.
    cursor.clearSelection();
    setTextCursor(cursor);
}

QTextCharFormat CDebuggerView::LineFormat(int lineIndex) const
{
    const QTextBlock block = document()->findBlockByNumber(lineIndex);
    if (!block.isValid() || block.length() <= 1)
        return {};
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right);
    return cursor.charFormat();
}

void CDebuggerView::ApplyFont(const DebuggerFont& font)
{
    QTextCharFormat format;
    if (!font.face.empty())
        format.setFontFamilies({win::qt::ToQString(font.face)});
    if (font.height > 0)
        format.setFontPointSize(font.height * 0.75);
    format.setFontWeight(font.weight == 700 ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic);
    format.setFontUnderline(font.underline);
    format.setFontStrikeOut(font.strikeOut);
    const QTextCursor saved = textCursor();
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    setTextCursor(saved);
}

void CDebuggerView::ChooseFont()
{
    DebuggerFont& settings = DebuggerFontSettings();
    QFont initial = font();
    if (!settings.face.empty())
        initial.setFamily(win::qt::ToQString(settings.face));
    if (settings.height > 0)
        initial.setPixelSize(settings.height);
    initial.setBold(settings.weight == 700);
    initial.setItalic(settings.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, win::qt::ToQString(GroupText(kTextDebuggerTitle)));
    if (!ok)
        return;
    settings.face = win::qt::FromQString(chosen.family());
    settings.height = chosen.pixelSize() > 0 ? chosen.pixelSize() : static_cast<int>(chosen.pointSizeF() / 0.75 + 0.5);
    settings.weight = chosen.bold() ? 700 : 400;
    settings.italic = chosen.italic();
    // The effects are not offered.
    settings.underline = false;
    settings.strikeOut = false;
    ApplyFont(settings);
}

void CDebuggerView::ShowRunStatus(const RunDisplay& display)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, display.greyBackground ? ColourOf(kRgbGrey) : ColourOf(kRgbWhite));
    setPalette(colours);
    CDebuggerFrm* frame = Frame();
    XStatusBar* bar = frame ? frame->StatusBar() : nullptr;
    if (bar == nullptr)
        return;
    // A pane with nothing to say shows a blank, not its indicator's text.
    const auto shown = [](const std::string& text) { return text.empty() ? std::string(" ") : text; };
    const std::string status = display.statusText >= 0 ? GroupText(display.statusText) + display.statusSuffix : "";
    bar->SetPaneText(kPaneStatus, shown(status));
    if (display.statusColours) {
        bar->SetFgColor(kPaneStatus, ColorRefOf(display.statusColours->text));
        bar->SetBkColor(kPaneStatus, ColorRefOf(display.statusColours->background));
    }
    bar->SetPaneText(kPaneState, shown(display.stateText >= 0 ? GroupText(display.stateText) : ""));
    bar->SetPaneText(kPaneMode, shown(display.modeText >= 0 ? GroupText(display.modeText) : ""));
    bar->SetPaneText(kPaneLine, shown(display.lineText));
}

void CDebuggerView::UpdateToolbar(int status)
{
    CDebuggerFrm* frame = Frame();
    QToolBar* toolbar = frame ? frame->ToolBar() : nullptr;
    if (toolbar == nullptr)
        return;
    for (QAction* action : toolbar->actions()) {
        const std::optional<int32_t> id = win::ParseInt(win::qt::FromQString(action->objectName()));
        if (id && *id > 0)
            action->setEnabled(DebuggerCommandEnabled(*id, status));
    }
}

int CDebuggerView::CaretLine() const
{
    const QTextCursor cursor = textCursor();
    return document()->findBlock(cursor.selectionEnd()).blockNumber() + 1;
}

void CDebuggerView::ShowCaretLine()
{
    CDebuggerFrm* frame = Frame();
    if (frame && frame->StatusBar())
        frame->StatusBar()->SetPaneText(kPaneCaret, win::FormatInt(CaretLine()));
}

void CDebuggerView::OpenSource()
{
    FileDialogRequest request;
    request.open = true;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.filter = NulFilter("MC Files(*.mc)|*.mc||");
    request.initialFolder = NvTarvikInfo::GetLastFolder();
    const std::optional<FileDialogResult> chosen = RunFileDialog(request);
    if (!chosen || chosen->paths.empty())
        return;
    session_->Open(chosen->paths.front());
}

bool CDebuggerView::OnCommand(int id)
{
    const bool ours = std::find(std::begin(kDebuggerCommands), std::end(kDebuggerCommands), id) !=
                      std::end(kDebuggerCommands);
    if (!ours)
        return false;
    if (!session_->CommandEnabled(id))
        return true;
    if (id == kCommandOpenSource)
        OpenSource();
    else if (id == kCommandFont)
        ChooseFont();
    else
        session_->Command(id);
    UpdateToolbar(session_->Status());
    return true;
}

std::optional<CommandUpdate> CDebuggerView::OnUpdateCommand(int id)
{
    const bool ours = std::find(std::begin(kDebuggerCommands), std::end(kDebuggerCommands), id) !=
                      std::end(kDebuggerCommands);
    if (!ours)
        return std::nullopt;
    return CommandUpdate{session_->CommandEnabled(id), std::nullopt};
}

void CDebuggerView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QWidget* frame = FrameOfView(this))
        frame->activateWindow();
    QMenu menu(this);
    menu.setObjectName(QString::number(kDebuggerMenuId));
    BuildPopupMenu(&menu, std::to_string(kDebuggerMenuId), 0, [this, &menu](int id) {
        QAction* action = MakeCommandAction(id, &menu);
        action->setEnabled(session_->CommandEnabled(id));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        return action;
    });
    menu.exec(event->globalPos());
}

bool CDebuggerView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == FrameOfView(this) && !stopped_) {
        stopped_ = true;
        session_->StopBeforeClose();
    }
    return QTextEdit::eventFilter(watched, event);
}

win::LRESULT CDebuggerView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        const auto code = static_cast<int>(wParam);
        if (code == ID_FILE_CLOSE) {
            StopAndClose();
        } else if (code == APPN_CONNECTION) {
            if (!NvTarvikInfo::IsCommandEnabled(drive_, kDebuggerCommandClass))
                CloseViewFrame(this);  // the link is gone: nothing to stop
        } else if (code == kNotifyCommandStarted || code == kNotifyCommandEnded) {
            session_->Notify(code);
        }
        return 0;
    }
    if (msg == win::WM_CLOSE) {
        StopAndClose();
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void CDebuggerView::StopAndClose()
{
    if (!stopped_) {
        stopped_ = true;
        session_->StopBeforeClose();
    }
    CloseViewFrame(this);
}
