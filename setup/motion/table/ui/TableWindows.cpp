#include "setup/motion/table/ui/TableWindows.h"

#include "setup/motion/table/ui/NvTableEditorFrm.h"
#include "setup/motion/table/ui/NvTableEditorView.h"
#include "setup/ui/WindowKit.h"

namespace {
constexpr int kTableTemplate = 6;
}

void RegisterMotionTableWindows()
{
    RegisterViewFactory(kTableTemplate, [](int drive) -> QWidget* { return new NvTableEditorView(drive); });
    RegisterFrameFactory(FrameKind::TableEditor, [] { return new NvTableEditorFrm; });
}
