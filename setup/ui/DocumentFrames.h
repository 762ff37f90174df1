#pragma once
// The documents and child frames of the document templates (WindowFactories.h).
// A template's window is its child frame (an MDI subwindow) holding its view,
// with a document that lives as long as the window. The shell's own frames
// (NvTarvikChildFrm, NvWizardChildWnd) and documents (NvTarvikDoc,
// CPropPgFormDoc) are the defaults; a subsystem registers its own frame
// kind (its toolbars and status bar) and document kind beside its view.
//
//     class NvTableEditorFrm : public CMDIChildWnd {
//         bool OnCreate(QWidget* view) override
//         {
//             QMainWindow* bars = HostWithBars(view);
//             return AddResourceToolBar(bars, "150") != nullptr;   // no toolbar: no window
//         }
//     };
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

#include <string>

class QMainWindow;
class QToolBar;

// The documents hold no data of their own.
class CDocument : public QObject {
public:
    explicit CDocument(QObject* window) : QObject(window) {}
    QWidget* View() const { return view_; }
    void SetView(QWidget* view) { view_ = view; }

private:
    QWidget* view_ = nullptr;
};
class NvTarvikDoc : public CDocument {
public:
    using CDocument::CDocument;
};
class CPropPgFormDoc : public CDocument {
public:
    using CDocument::CDocument;
};

class CMDIChildWnd : public QMdiSubWindow {
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Puts the view in (the frame owns it from here on) and builds what the
    // frame owns (OnCreate); false when a part could not be made: the window
    // is then not opened.
    bool Create(QWidget* view, int templateIndex);

    QWidget* GetActiveView() const { return view_; }
    CDocument* GetActiveDocument() const { return document_; }
    void SetDocument(CDocument* document) { document_ = document; }
    int TemplateIndex() const { return templateIndex_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The frame's own part of the creation; the default shows the view as the
    // frame's whole content.
    virtual bool OnCreate(QWidget* view);

    // For frames with bars: the frame's content becomes a main window with
    // the view in its middle, for the frame to add toolbars and a status bar
    // to.
    QMainWindow* HostWithBars(QWidget* view);
    // A toolbar at the top of bars from [TOOLBAR name] of the language
    // library; its buttons run through this window (view, frame, document),
    // then the main frame. Null when the library has no such toolbar.
    QToolBar* AddResourceToolBar(QMainWindow* bars, const std::string& name);
    // The same into a toolbar of the frame's own kind; false, the toolbar
    // left empty and out of bars, when the library has no such toolbar.
    bool AddResourceToolBar(QMainWindow* bars, QToolBar* toolbar, const std::string& name);
    // Every command button of a toolbar enabled (and checked) as the update
    // rules along this window's route give it; a command no target claims is
    // disabled.
    void UpdateToolBarStates(QToolBar* toolbar);

private:
    QPointer<QWidget> view_;
    QPointer<CDocument> document_;
    int templateIndex_ = -1;
};

class NvTarvikChildFrm : public CMDIChildWnd {};
class NvWizardChildWnd : public CMDIChildWnd {};

// The child frame a view is in, and its document; null when it has none.
CMDIChildWnd* FrameOfView(const QWidget* view);
CDocument* DocumentOfView(const QWidget* view);

// A template's window for a drive, made as its template says: the view by
// its factory, the frame and document of the template's kinds (the
// registered ones, else the defaults), not yet in an MDI area and hidden.
// Its objectName is the template's resource id, its icon the resource's, its
// title the view's or, when the view gives none, the template's document
// name. Null when the view or the frame could not be made.
CMDIChildWnd* MakeDocumentWindow(int templateIndex, int drive);
