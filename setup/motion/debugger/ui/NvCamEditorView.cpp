#include "setup/motion/debugger/ui/NvCamEditorView.h"

#include "platform/win/numbers.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/text.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridMessages.h"
#include "setup/grid/NvGridFileLists.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/NvStatusBar.h"
#include "setup/ui/WindowSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

std::string GroupText(int index)
{
    return NvTarvikInfo::GetText(index, kCamEditorTextGroup);
}

std::string Utf8Of(const std::string& cp1252)
{
    return win::Cp1252ToUtf8(cp1252);
}

}  // namespace

// ---- Frame ----------------------------------------------------------------------

bool NvCamEditorFrm::OnCreate(QWidget* view)
{
    QMainWindow* bars = HostWithBars(view);
    QToolBar* toolbar = AddResourceToolBar(bars, kCamEditorToolbar);
    if (toolbar == nullptr)
        return false;
    toolbar->setObjectName(QString::fromLatin1(kCamEditorToolbar));
    auto* holder = new QStatusBar(bars);
    holder->setSizeGripEnabled(false);
    bars->setStatusBar(holder);
    auto* bar = new NvStatusBar();
    if (!bar->CreateBar(holder)) {
        delete bar;
        return false;
    }
    bar->setObjectName(QStringLiteral("NvStatusBar"));
    holder->addWidget(bar, 1);
    bar->AddPane(0, "", "");
    bar->SetLineHeight(0, kStatusLineHeight);
    bar->show();
    statusBar_ = bar;
    ShowStatus(0, "");
    return true;
}

void NvCamEditorFrm::ShowStatus(int kind, const std::string& text)
{
    if (statusBar_ == nullptr)
        return;
    switch (kind) {
    case 0:
        statusBar_->SetPaneColors(0, 0, ColorRef(255, 255, 255), ColorRef(0, 0, 255));
        break;
    case 1:
        statusBar_->SetPaneColors(0, 0, ColorRef(0, 0, 0), ColorRef(0, 255, 0));
        break;
    case 2:
        statusBar_->SetPaneColors(0, 0, ColorRef(255, 255, 255), ColorRef(255, 0, 0));
        break;
    default:
        break;
    }
    statusBar_->SetPaneText(0, 0, text, "");
    statusBar_->show();
    statusBar_->repaint();
}

// ---- Cam-file dialog ----------------------------------------------------------------

NvCamFileCfgDlg::NvCamFileCfgDlg(QWidget* parent) : QDialog(parent), QtWindow(this)
{
    setObjectName(QString::number(kCamFilesDialogId));
    const auto library = CurrentLanguageLibrary();
    const auto dialogText = [&](int control) {
        return win::qt::ToQString(library ? library->GetDialogText(kCamFilesDialogId, control) : "");
    };
    setWindowTitle(win::qt::ToQString(GroupText(kTextCamFilesTitle)));
    auto* layout = new QGridLayout(this);
    grid_ = new NvGridCamFileList(this);
    grid_->setObjectName(QString::number(kIdCamFileGrid));
    grid_->setShowGrid(true);
    grid_->setMinimumSize(460, 200);
    grid_->Init(0);
    auto* add = new QPushButton(dialogText(kIdCamAddRow), this);
    add->setObjectName(QString::number(kIdCamAddRow));
    auto* remove = new QPushButton(dialogText(kIdCamDeleteRow), this);
    remove->setObjectName(QString::number(kIdCamDeleteRow));
    auto* label = new QLabel(win::qt::ToQString(GroupText(kTextCamFilesLabel)), this);
    label->setObjectName(QString::number(kIdCamFileLabel));
    camFile_ = new QLineEdit(this);
    camFile_->setObjectName(QString::number(kIdCamFileEdit));
    label->setBuddy(camFile_);
    QPushButton* browse = MakeIconButton(this, kCamFilesDialogId, kIdCamFileBrowse, kIconBrowse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    ok->setText(win::qt::ToQString(GroupText(kTextCamFilesOk)));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(grid_, 0, 0, 1, 4);
    layout->addWidget(add, 1, 0);
    layout->addWidget(remove, 1, 1);
    layout->addWidget(label, 2, 0);
    layout->addWidget(camFile_, 2, 1, 1, 2);
    layout->addWidget(browse, 2, 3);
    layout->addWidget(buttons, 3, 0, 1, 4);
    connect(add, &QPushButton::clicked, this, [this] { grid_->AddRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { grid_->DeleteLastRow(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void NvCamFileCfgDlg::OnBrowse()
{
    FileDialogRequest request;
    request.fileName = ".cam";
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.filter = NulFilter("CAM file(*.cam)|*.cam||");
    request.initialFolder = NvTarvikInfo::GetLastFolder();
    const std::optional<FileDialogResult> chosen = RunFileDialog(request);
    if (!chosen || chosen->paths.empty())
        return;
    m_CamFile = chosen->paths.front();
    NvTarvikInfo::SetLastFolderFromPath(m_CamFile);
    camFile_->setText(win::qt::ToQString(m_CamFile));
}

win::LRESULT NvCamFileCfgDlg::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == static_cast<uint32_t>(WM_NVGRIDCTRL_BUTTON_CLICKED)) {
        FileDialogRequest request;
        request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        request.filter = NulFilter("CAM project(*.cpj)|*.cpj||");
        request.initialFolder = NvTarvikInfo::GetLastFolder();
        const std::optional<FileDialogResult> chosen = RunFileDialog(request);
        if (chosen && !chosen->paths.empty()) {
            grid_->SetCellText(static_cast<int>(wParam), kCamProjectColumn, chosen->paths.front());
            NvTarvikInfo::SetLastFolderFromPath(chosen->paths.front());
        }
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void NvCamFileCfgDlg::accept()
{
    std::vector<CamFileRowText> rows;
    for (int row = 0; row < grid_->GetRowCount(); ++row)
        rows.push_back({grid_->GetCellText(row, kCamValueColumn), grid_->GetCellText(row, kCamProjectColumn)});
    m_CamFile = win::qt::FromQString(camFile_->text());
    const CamFileArguments arguments = CamFileArgumentsOf(rows, m_CamFile);
    m_Values = arguments.values;
    m_Files = arguments.files;
    QDialog::accept();
}

// ---- View ---------------------------------------------------------------------------

std::string& NvCamEditorView::ControlName()
{
    static std::string name = camedit::kCamEditorName;
    return name;
}

NvCamEditorView::NvCamEditorView(int drive) : QtWindow(this), drive_(drive), slot_(drive, kDocumentSlot, Id())
{
    setObjectName(QString::number(kCamEditorFormId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    control_ = camedit::CreateControl(ControlName(), this);
    if (control_ != nullptr) {
        control_->setObjectName(QString::number(kIdCamEditorControl));
        layout->addWidget(control_);
        camedit::CamEditorControl::Events events;
        events.status = [this](int32_t kind, const std::string& text) {
            if (auto* frame = dynamic_cast<NvCamEditorFrm*>(FrameOfView(this)))
                frame->ShowStatus(kind, win::Utf8ToCp1252(text));
        };
        events.tempFolder = [this](std::vector<uint8_t>& buffer) { OnTempFolderRequest(buffer); };
        control_->SetEvents(std::move(events));
    }
    SetTitle();
}

void NvCamEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (initialWidth_ == 0) {
        initialWidth_ = std::max(1, width());
        if (control_)
            control_->setFocus();
        LanguageStep();
    }
}

void NvCamEditorView::LanguageStep()
{
    if (control_)
        control_->SetLanguage(NvTarvikInfo::GetMmiSettings().Language);
    SetTitle();
}

void NvCamEditorView::SetTitle()
{
    const QString title = win::qt::ToQString(GroupText(kTextCamEditorTitle) + ": " + projectPath_);
    setWindowTitle(title);
    if (QWidget* frame = FrameOfView(this))
        frame->setWindowTitle(title);
}

void NvCamEditorView::OnTempFolderRequest(std::vector<uint8_t>& buffer)
{
    std::string folder = NvTarvikInfo::GetFullPath("TMP");
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    AnswerTempFolderRequest(folder, buffer);
}

void NvCamEditorView::OpenOrSave(bool open)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = NulFilter("CPJ Files(*.cpj)|*.cpj||");
    request.initialFolder = NvTarvikInfo::GetLastFolder();
    const std::optional<FileDialogResult> chosen = RunFileDialog(request);
    if (!chosen || chosen->paths.empty())
        return;
    const std::string path = chosen->paths.front();
    NvTarvikInfo::SetLastFolderFromPath(path);
    // The window takes the file's name only when it was opened or saved: a
    // later save must not write the profile shown over a file that failed.
    const int16_t done = open ? control_->OpenProject(Utf8Of(path)) : control_->SaveProject(Utf8Of(path));
    if (done != 1)
        return;
    projectPath_ = path;
    SetTitle();
}

void NvCamEditorView::CamFilesStep()
{
    NvCamFileCfgDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<std::string> files;
    for (const std::string& file : dialog.m_Files)
        files.push_back(Utf8Of(file));
    const std::vector<uint32_t> values = dialog.m_Values;
    control_->ConfigureCamFiles(static_cast<int32_t>(files.size()), values.data(), files, Utf8Of(dialog.m_CamFile));
}

bool NvCamEditorView::OnCommand(int id)
{
    if (std::find(std::begin(kCamEditorCommands), std::end(kCamEditorCommands), id) == std::end(kCamEditorCommands))
        return false;
    if (control_ == nullptr)
        return true;
    switch (id) {
    case kCommandCamOpen:
        OpenOrSave(true);
        break;
    case kCommandCamSave:
        if (projectPath_.empty())
            OpenOrSave(false);
        else
            control_->SaveProject(Utf8Of(projectPath_));
        break;
    case kCommandCamSaveAs:
        OpenOrSave(false);
        break;
    case kCommandCamValidate:
        control_->ValidateProfile();
        break;
    case kCommandCamNew:
        control_->NewProject();
        break;
    case kCommandCamFiles:
        CamFilesStep();
        break;
    case kCommandCamUndo:
        control_->Undo();
        break;
    case kCommandCamRedo:
        control_->Redo();
        break;
    case kCommandCamZoomIn:
        control_->ZoomIn();
        break;
    case kCommandCamZoomOut:
        control_->ZoomOut();
        break;
    default:
        break;
    }
    return true;
}

std::optional<CommandUpdate> NvCamEditorView::OnUpdateCommand(int id)
{
    if (std::find(std::begin(kCamEditorCommands), std::end(kCamEditorCommands), id) == std::end(kCamEditorCommands))
        return std::nullopt;
    return CommandUpdate{true, std::nullopt};
}

win::LRESULT NvCamEditorView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        const auto code = static_cast<int>(wParam);
        if (code == ID_FILE_CLOSE)
            CloseViewFrame(this);
        else if (code == kNotifyLanguage)
            LanguageStep();
        return 0;
    }
    if (msg == win::WM_CLOSE) {
        CloseViewFrame(this);
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}
