#pragma once
// The motion-program debugger: a read-only source view (CDebuggerView) over
// DebuggerSession, in its frame with toolbar 132 and a nine-pane status bar
// (CDebuggerFrm), with a document that holds nothing (CDebuggerDoc).
#include "platform/win/qt/QtWindow.h"
#include "setup/motion/debugger/DebuggerSession.h"
#include "setup/ui/CommandRouting.h"
#include "setup/ui/DocumentFrames.h"
#include "setup/ui/WindowSlots.h"

#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <string>

class QToolBar;
class XStatusBar;

// The editor font of every debugger view; changed only by the font command.
struct DebuggerFont {
    std::string face;
    int height = 0;  // pixels, 0: the control's own
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
DebuggerFont& DebuggerFontSettings();

class CDebuggerDoc : public CDocument {
public:
    using CDocument::CDocument;
};
// Embedded objects of the text; nothing of their own.
class CDebuggerCntrItem {};

class CDebuggerFrm : public CMDIChildWnd {
public:
    XStatusBar* StatusBar() const { return statusBar_; }
    QToolBar* ToolBar() const { return toolBar_; }

protected:
    bool OnCreate(QWidget* view) override;

private:
    XStatusBar* statusBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
};

class CDebuggerView : public QTextEdit, public win::qt::QtWindow, public CommandTarget {
public:
    static constexpr int kLeftMargin = 100;
    static constexpr int kDocumentSlot = 3;

    explicit CDebuggerView(int drive);
    ~CDebuggerView() override;

    win::LRESULT OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam) override;
    bool OnCommand(int id) override;
    std::optional<CommandUpdate> OnUpdateCommand(int id) override;

    DebuggerSession& Session() { return *session_; }
    int Drive() const { return drive_; }
    // The style of a source line (0-based) as drawn.
    QTextCharFormat LineFormat(int lineIndex) const;
    bool IsPolling() const { return timer_.isActive(); }
    void ApplyFont(const DebuggerFont& font);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DebuggerServices Services();
    void SetLeftMargin();
    CDebuggerFrm* Frame() const;
    void OpenSource();
    void ChooseFont();
    void StyleLine(int lineIndex, LineStyle style);
    void ShowRunStatus(const RunDisplay& display);
    void UpdateToolbar(int status);
    void ShowCaretLine();
    int CaretLine() const;
    bool DriveIo(const std::function<int()>& work);
    void StopAndClose();

    int drive_;
    DocumentSlotGuard slot_;
    std::unique_ptr<DebuggerSession> session_;
    QTimer timer_;
    bool initialised_ = false;
    bool stopped_ = false;
};
