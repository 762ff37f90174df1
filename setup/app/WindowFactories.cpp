#include "setup/app/WindowFactories.h"

#include "setup/app/PlaceholderWindows.h"

#include <array>

namespace {

constexpr DocTemplateInfo kTemplates[kDocTemplateCount] = {
    {130, DocumentKind::Plain, FrameKind::Child, "CParameterConfigurationView", 0},
    {129, DocumentKind::Plain, FrameKind::Child, "CVariableConfigurationView", 1},
    {131, DocumentKind::Plain, FrameKind::Child, "COsciloWnd", 2},
    {132, DocumentKind::Debugger, FrameKind::Debugger, "CDebuggerView", 3},
    {133, DocumentKind::PropPage, FrameKind::Child, "NvErrorView", 4},
    {135, DocumentKind::Plain, FrameKind::Child, "NvMemView", -1},
    {136, DocumentKind::Plain, FrameKind::TableEditor, "NvTableEditorView", 6},
    {137, DocumentKind::PropPage, FrameKind::WizardChild, "NvAxisCfgView", 7},
    {138, DocumentKind::PropPage, FrameKind::WizardChild, "NvAxisAdjustmentView", 8},
    {155, DocumentKind::Plain, FrameKind::CamEditor, "NvCamEditorView", 9},
    {139, DocumentKind::PropPage, FrameKind::WizardChild, "NvParWiz", 10},
    {137, DocumentKind::PropPage, FrameKind::ConfigWizard, "NvCfgWizSheetKEL", 11},
};

struct Registry {
    std::array<ViewFactory, kDocTemplateCount> views;
    std::array<ToolWindowFactory, kToolWindowKinds> tools;
    BootDialogFactory boot;
    PuxBootDialogFactory puxBoot;
    McFilesDialogRunner mcFiles;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

bool ValidTemplate(int index)
{
    return index >= 0 && index < kDocTemplateCount;
}

}  // namespace

const DocTemplateInfo& GetDocTemplateInfo(int index)
{
    return kTemplates[ValidTemplate(index) ? index : 0];
}

void RegisterViewFactory(int templateIndex, ViewFactory factory)
{
    if (ValidTemplate(templateIndex))
        TheRegistry().views[static_cast<size_t>(templateIndex)] = std::move(factory);
}

QWidget* CreateTemplateView(int templateIndex, int drive)
{
    if (!ValidTemplate(templateIndex))
        return nullptr;
    const ViewFactory& factory = TheRegistry().views[static_cast<size_t>(templateIndex)];
    return factory ? factory(drive) : CreatePlaceholderView(templateIndex, drive);
}

void RegisterToolWindowFactory(ToolWindowKind kind, ToolWindowFactory factory)
{
    TheRegistry().tools[static_cast<size_t>(kind)] = std::move(factory);
}

QWidget* CreateToolWindow(ToolWindowKind kind, QWidget* frame)
{
    const ToolWindowFactory& factory = TheRegistry().tools[static_cast<size_t>(kind)];
    return factory ? factory(frame) : CreatePlaceholderToolWindow(kind, frame);
}

void RegisterBootDialogFactory(BootDialogFactory factory)
{
    TheRegistry().boot = std::move(factory);
}

void RegisterPuxBootDialogFactory(PuxBootDialogFactory factory)
{
    TheRegistry().puxBoot = std::move(factory);
}

QWidget* CreateBootDialog(QWidget* frame, int port, int baud, int mode)
{
    const BootDialogFactory& factory = TheRegistry().boot;
    return factory ? factory(frame, port, baud, mode) : CreatePlaceholderBootDialog(frame, 343);
}

QWidget* CreatePuxBootDialog(QWidget* frame, int port, int bootType, const std::string& text)
{
    const PuxBootDialogFactory& factory = TheRegistry().puxBoot;
    return factory ? factory(frame, port, bootType, text) : CreatePlaceholderBootDialog(frame, 365);
}

void RegisterMcFilesDialog(McFilesDialogRunner runner)
{
    TheRegistry().mcFiles = std::move(runner);
}

void RunMcFilesDialog(QWidget* frame, int direction)
{
    const McFilesDialogRunner& runner = TheRegistry().mcFiles;
    if (runner)
        runner(frame, direction);
    else
        RunPlaceholderMcFilesDialog(frame, direction);
}

void ResetWindowFactories()
{
    TheRegistry() = Registry{};
}
