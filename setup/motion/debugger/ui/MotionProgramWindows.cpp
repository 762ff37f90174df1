#include "setup/motion/debugger/ui/MotionProgramWindows.h"

#include "setup/motion/debugger/ui/CDebuggerView.h"
#include "setup/motion/debugger/ui/NvCamEditorView.h"
#include "setup/motion/debugger/ui/NvMCFilesDlg.h"
#include "setup/ui/WindowKit.h"

namespace {
constexpr int kDebuggerTemplate = 3;
constexpr int kCamEditorTemplate = 9;
}

void RegisterMotionProgramWindows()
{
    RegisterViewFactory(kDebuggerTemplate, [](int drive) -> QWidget* { return new CDebuggerView(drive); });
    RegisterFrameFactory(FrameKind::Debugger, [] { return new CDebuggerFrm(); });
    RegisterDocumentFactory(DocumentKind::Debugger, [](QObject* window) { return new CDebuggerDoc(window); });
    RegisterViewFactory(kCamEditorTemplate, [](int drive) -> QWidget* { return new NvCamEditorView(drive); });
    RegisterFrameFactory(FrameKind::CamEditor, [] { return new NvCamEditorFrm(); });
    RegisterMcFilesDialog([](QWidget* frame, int direction) {
        NvMCFilesDlg dialog(frame, direction);
        dialog.exec();
    });
}
