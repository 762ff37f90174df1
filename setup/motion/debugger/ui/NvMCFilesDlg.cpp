#include "setup/motion/debugger/ui/NvMCFilesDlg.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "platform/win/text.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridFileLists.h"
#include "setup/motion/debugger/DebuggerTexts.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/WindowSupport.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kColumnName = 1;

std::string GroupText(int index)
{
    return NvTarvikInfo::GetText(index, kDebuggerTextGroup);
}

std::string NamesOneALine(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n" + name;
    return text;
}

}  // namespace

NvMCFilesDlg::NvMCFilesDlg(QWidget* parent, int direction) : QDialog(parent), QtWindow(this), direction_(direction)
{
    setObjectName(QString::number(kMcFilesDialogId));
    const auto library = CurrentLanguageLibrary();
    setWindowTitle(win::qt::ToQString(LoadResourceString(direction_ == kDirectionDownload ? kStringMcFilesToDrive
                                                                                           : kStringMcFilesFromDrive)));
    auto* layout = new QGridLayout(this);
    folderEdit_ = new QLineEdit(this);
    folderEdit_->setObjectName(QString::number(kIdFolderEdit));
    folderEdit_->setMinimumWidth(360);
    browse_ = MakeIconButton(this, kMcFilesDialogId, kIdBrowseButton, kIconBrowse);
    baseLabel_ = new QLabel(win::qt::ToQString(library ? library->GetDialogText(kMcFilesDialogId, kIdBaseNameLabel) : ""), this);
    baseLabel_->setObjectName(QString::number(kIdBaseNameLabel));
    baseEdit_ = new QLineEdit(this);
    baseEdit_->setObjectName(QString::number(kIdBaseNameEdit));
    baseLabel_->setBuddy(baseEdit_);
    transfer_ = MakeIconButton(this, kMcFilesDialogId, kIdTransferButton,
                               direction_ == kDirectionDownload ? kIconDownload : kIconUpload);
    list_ = new NvGridMCFileList(this);
    list_->setObjectName(QString::number(kIdFileList));
    list_->setShowGrid(true);
    list_->setMinimumSize(420, 180);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("2"));
    if (library && !library->GetDialogText(kMcFilesDialogId, 1).empty())
        close->setText(win::qt::ToQString(library->GetDialogText(kMcFilesDialogId, 1)));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    layout->addWidget(folderEdit_, 0, 0, 1, 2);
    layout->addWidget(browse_, 0, 2);
    layout->addWidget(baseLabel_, 1, 0);
    layout->addWidget(baseEdit_, 1, 1);
    layout->addWidget(transfer_, 1, 2);
    layout->addWidget(list_, 2, 0, 1, 3);
    layout->addWidget(buttons, 3, 0, 1, 3);
    setTabOrder(folderEdit_, browse_);
    setTabOrder(browse_, baseEdit_);
    setTabOrder(baseEdit_, transfer_);
    setTabOrder(transfer_, list_);
    setTabOrder(list_, close);

    connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(transfer_, &QPushButton::clicked, this, [this] { OnTransfer(); });
    connect(folderEdit_, &QLineEdit::editingFinished, this, [this] {
        ReadFields();
        RefreshFileList(folder_);
    });

    McTransfers::Effects effects;
    effects.enableDialog = [this](bool on) { setEnabled(on); };
    effects.startDownload = [this](const McDownloadJob& job) {
        workers_.emplace_back([this, job] {
            transfers_->RunDownload(job, [](const McDownloadJob& j) {
                return NvTarvikInfo::WriteTab(j.drive, j.folder, j.localName, j.driveName);
            });
        });
    };
    effects.startUpload = [this](const McUploadJob& job) {
        workers_.emplace_back([this, job] {
            transfers_->RunUpload(job, [](const McUploadJob& j) {
                std::vector<std::string> arrived;
                NvTarvikInfo::ReadAllTables(j.drive, j.folder, j.baseName, &arrived);
                return arrived;
            });
        });
    };
    effects.uploadArrived = [this](const std::vector<std::string>& arrived) {
        const std::vector<std::string> missing = MissingUploads(baseName_, extensions_, arrived);
        if (!missing.empty())
            win::MessageBox(Id(), GroupText(kTextUploadMissing) + NamesOneALine(missing), win::qt::FromQString(windowTitle()),
                            win::MB_OK | win::MB_ICONEXCLAMATION);
    };
    effects.uploadEnded = [this] {
        folder_ = WithoutTrailingSeparator(folder_);
        RefreshFileList(folder_);
    };
    transfers_ = std::make_unique<McTransfers>(std::move(effects));

    downloadTimer_.setInterval(kTransferPeriodMs);
    uploadTimer_.setInterval(kTransferPeriodMs);
    connect(&downloadTimer_, &QTimer::timeout, this, [this] {
        transfers_->DownloadTick(NvTarvikInfo::GetCurrentDrive(), folder_, ListedNames());
    });
    connect(&uploadTimer_, &QTimer::timeout, this, [this] {
        transfers_->UploadTick(NvTarvikInfo::GetCurrentDrive(), folder_, baseName_);
    });
    // Wide enough for the title in every language.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(std::max(minimumSizeHint().width(), QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 140));
    OnInitDialog();
}

NvMCFilesDlg::~NvMCFilesDlg()
{
    // Hiding the dialog below takes the focus from the folder field.
    disconnect(folderEdit_, nullptr, this, nullptr);
    downloadTimer_.stop();
    uploadTimer_.stop();
    for (std::thread& worker : workers_)
        worker.join();
}

bool NvMCFilesDlg::Transferring() const
{
    return transfers_->DownloadBusy() || transfers_->UploadBusy();
}

std::vector<std::string> NvMCFilesDlg::ListedNames() const
{
    std::vector<std::string> names;
    for (int row = 0; row < list_->GetRowCount(); ++row)
        names.push_back(list_->GetCellText(row, kColumnName));
    return names;
}

int NvMCFilesDlg::RefreshFileList(const std::string& folder)
{
    list_->DeleteAllRows();
    NvTarvikInfo::GetActiveExtensions(extensions_);
    listing_ = ListMcFiles(folder, extensions_);
    if (listing_.folderMissing)
        return 1;
    for (size_t row = 0; row < listing_.rows.size(); ++row) {
        list_->AddFile(listing_.rows[row].name, 1);
        if (listing_.rows[row].alarm)
            list_->SetRowAlarm(static_cast<int>(row), 1);
    }
    list_->resizeColumnsToContents();
    transfer_->setEnabled(TransferEnabled(listing_, direction_));
    return 0;
}

void NvMCFilesDlg::ShowFolderMissing(const std::string& folder)
{
    win::MessageBox(Id(), std::string(kFolderMissingText) + folder, "", win::MB_OK);
}

void NvMCFilesDlg::OnInitDialog()
{
    list_->Init();
    baseName_.clear();
    folder_ = WithoutTrailingSeparator(NvTarvikInfo::GetLastFolder());
    if (RefreshFileList(folder_) == 1) {
        ShowFolderMissing(folder_);
        folder_.clear();
        transfer_->setEnabled(false);
    }
    baseName_ = FolderBaseName(folder_);
    if (direction_ == kDirectionDownload) {
        baseEdit_->hide();
        baseLabel_->hide();
    }
    ShowFields();
}

void NvMCFilesDlg::ReadFields()
{
    folder_ = win::qt::FromQString(folderEdit_->text());
    baseName_ = win::qt::FromQString(baseEdit_->text());
}

void NvMCFilesDlg::ShowFields()
{
    folderEdit_->setText(win::qt::ToQString(folder_));
    baseEdit_->setText(win::qt::ToQString(baseName_));
}

void NvMCFilesDlg::OnBrowse()
{
    ReadFields();
    FolderDialogRequest request;
    request.title = "Dialog Title";
    request.initialFolder = folder_;
    request.flags = BIF_RETURNONLYFSDIRS;
    const std::optional<std::string> chosen = RunFolderDialog(request);
    if (chosen && !chosen->empty()) {
        folder_ = *chosen;
        if (RefreshFileList(folder_) == 1) {
            ShowFolderMissing("");
            ShowFields();
            return;
        }
        baseName_ = FolderBaseName(folder_);
        if (folder_.back() != '\\' && folder_.back() != '/')
            folder_ += '/';
        NvTarvikInfo::SetLastFolderFromPath(folder_);
    }
    ShowFields();
}

void NvMCFilesDlg::OnTransfer()
{
    ReadFields();
    if (direction_ == kDirectionDownload) {
        if (transfers_->BeginDownload())
            downloadTimer_.start();
        return;
    }
    // No file lost: an empty base name is refused, local files are replaced
    // only when the user says so.
    if (win::Trim(baseName_).empty()) {
        win::MessageBox(Id(), GroupText(kTextEmptyBaseName), win::qt::FromQString(windowTitle()),
                        win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    NvTarvikInfo::GetActiveExtensions(extensions_);
    const std::vector<std::string> existing = ExistingUploadFiles(folder_, baseName_, extensions_);
    if (!existing.empty() &&
        win::MessageBox(Id(), GroupText(kTextOverwriteQuestion) + NamesOneALine(existing),
                        win::qt::FromQString(windowTitle()), win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return;
    if (transfers_->BeginUpload())
        uploadTimer_.start();
}
