#pragma once
// The windows of the other subsystems that the shell opens, by registry: the
// executable registers a factory for each at start-up (a view per template,
// and the frames and documents of the templates' kinds), and the shell never
// includes their headers. A window with no factory registered is a
// placeholder that keeps the slot rules (PlaceholderWindows.h).
#include <functional>
#include <string>

class CDocument;
class CMDIChildWnd;
class QObject;
class QWidget;

// The document templates by index 0-11, as the window commands and the
// core's reactions open them.
enum class FrameKind {
    Child,         // NvTarvikChildFrm
    WizardChild,   // NvWizardChildWnd
    Debugger,      // CDebuggerFrm
    TableEditor,   // NvTableEditorFrm
    CamEditor,     // NvCamEditorFrm
    ConfigWizard,  // NvCfgWizFrm
};

enum class DocumentKind {
    Plain,      // NvTarvikDoc
    PropPage,   // CPropPgFormDoc
    Debugger,   // CDebuggerDoc
};

struct DocTemplateInfo {
    int resourceId;       // menu, icon and document strings
    DocumentKind document;
    FrameKind frame;
    const char* viewClass;
    int slot;             // the document slot its view takes; -1 for none
};

inline constexpr int kDocTemplateCount = 12;
// Index 0-11; an index outside gives the parameter view's template.
const DocTemplateInfo& GetDocTemplateInfo(int index);

// A new view of a template for a drive, not yet shown. The view holds its
// document slot while it lives (DocumentSlotGuard, WindowSlots.h) and closes
// its frame window on WM_APPNOTIFY 57602 (CloseViewFrame).
using ViewFactory = std::function<QWidget*(int drive)>;
void RegisterViewFactory(int templateIndex, ViewFactory factory);
QWidget* CreateTemplateView(int templateIndex, int drive);

// The child frames and documents of the templates (DocumentFrames.h). A
// frame kind or document kind without a factory registered gets the shell's
// own: NvTarvikChildFrm, or NvWizardChildWnd for the wizard frame kinds;
// NvTarvikDoc, or CPropPgFormDoc for the property-sheet kind.
using FrameFactory = std::function<CMDIChildWnd*()>;
using DocumentFactory = std::function<CDocument*(QObject* window)>;
void RegisterFrameFactory(FrameKind kind, FrameFactory factory);
void RegisterDocumentFactory(DocumentKind kind, DocumentFactory factory);
// A new frame of the template's kind, not yet created (CMDIChildWnd::Create).
CMDIChildWnd* CreateTemplateFrame(int templateIndex);
// A new document of the template's kind, owned by window.
CDocument* CreateTemplateDocument(int templateIndex, QObject* window);

// The modeless tool windows of the monitoring subsystem. Each is created with
// the frame as parent and holds its tool slot (ToolWindow.h; the hardware and
// software dialog takes none: it enables the frame again when it closes).
enum class ToolWindowKind {
    GeneratorV5,     // NvGeneratorDlgV5, motion controllers
    Generator,       // CGeneratorDlg, below V04.01
    GeneratorV4,     // CGeneratorV4Dlg
    AnalogOutputs,   // CDAOutputDlg
    DirectAccess,    // CBackDoorDialog
    Watch,           // CMonitorSheet "Watch"
    DigitalIO,       // CDigitalIOWnd
    OpStatus,        // COpStatusWnd
    HardSoft,        // CHardSoftDialog
};
inline constexpr int kToolWindowKinds = 9;
// The tool slot a kind of window takes; -1 for the hardware and software
// dialog, which takes none.
int ToolSlotOf(ToolWindowKind kind);
// The window, or null when it could not be made.
using ToolWindowFactory = std::function<QWidget*(QWidget* frame)>;
void RegisterToolWindowFactory(ToolWindowKind kind, ToolWindowFactory factory);
QWidget* CreateToolWindow(ToolWindowKind kind, QWidget* frame);

// The firmware-loading dialogs. Each enters the boot slot (tool slot 11) and
// sets the connection status to 2 when its window is made, and clears both
// when it closes; null when its window could not be made.
using BootDialogFactory = std::function<QWidget*(QWidget* frame, int port, int baud, int mode)>;
using PuxBootDialogFactory = std::function<QWidget*(QWidget* frame, int port, int bootType, const std::string& text)>;
void RegisterBootDialogFactory(BootDialogFactory factory);
void RegisterPuxBootDialogFactory(PuxBootDialogFactory factory);
QWidget* CreateBootDialog(QWidget* frame, int port, int baud, int mode);
QWidget* CreatePuxBootDialog(QWidget* frame, int port, int bootType, const std::string& text);

// The motion-controller files dialog, modal: direction 1 PC to drive, 0
// drive to PC.
using McFilesDialogRunner = std::function<void(QWidget* frame, int direction)>;
void RegisterMcFilesDialog(McFilesDialogRunner runner);
void RunMcFilesDialog(QWidget* frame, int direction);

// Back to placeholders everywhere (tests).
void ResetWindowFactories();
