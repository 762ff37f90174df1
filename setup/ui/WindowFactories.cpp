#include "setup/ui/WindowFactories.h"

#include "setup/ui/DocumentFrames.h"
#include "setup/ui/PlaceholderWindows.h"
#include "setup/ui/WindowSlots.h"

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

constexpr size_t kFrameKinds = 6;
constexpr size_t kDocumentKinds = 3;

struct Registry {
    std::array<ViewFactory, kDocTemplateCount> views;
    std::array<FrameFactory, kFrameKinds> frames;
    std::array<DocumentFactory, kDocumentKinds> documents;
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

void RegisterFrameFactory(FrameKind kind, FrameFactory factory)
{
    TheRegistry().frames[static_cast<size_t>(kind)] = std::move(factory);
}

void RegisterDocumentFactory(DocumentKind kind, DocumentFactory factory)
{
    TheRegistry().documents[static_cast<size_t>(kind)] = std::move(factory);
}

CMDIChildWnd* CreateTemplateFrame(int templateIndex)
{
    const FrameKind kind = GetDocTemplateInfo(templateIndex).frame;
    if (const FrameFactory& factory = TheRegistry().frames[static_cast<size_t>(kind)])
        if (CMDIChildWnd* frame = factory())
            return frame;
    if (kind == FrameKind::WizardChild || kind == FrameKind::ConfigWizard)
        return new NvWizardChildWnd;
    return new NvTarvikChildFrm;
}

CDocument* CreateTemplateDocument(int templateIndex, QObject* window)
{
    const DocumentKind kind = GetDocTemplateInfo(templateIndex).document;
    if (const DocumentFactory& factory = TheRegistry().documents[static_cast<size_t>(kind)])
        if (CDocument* document = factory(window))
            return document;
    if (kind == DocumentKind::PropPage)
        return new CPropPgFormDoc(window);
    return new NvTarvikDoc(window);
}

int ToolSlotOf(ToolWindowKind kind)
{
    switch (kind) {
    case ToolWindowKind::GeneratorV5:
    case ToolWindowKind::Generator:
    case ToolWindowKind::GeneratorV4:
        return kToolSlotGenerator;
    case ToolWindowKind::AnalogOutputs:
        return kToolSlotAnalogOutputs;
    case ToolWindowKind::DirectAccess:
        return kToolSlotDirectAccess;
    case ToolWindowKind::Watch:
        return kToolSlotWatch;
    case ToolWindowKind::DigitalIO:
        return kToolSlotDigitalIO;
    case ToolWindowKind::OpStatus:
        return kToolSlotOpStatus;
    case ToolWindowKind::HardSoft:
        return -1;
    }
    return -1;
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
