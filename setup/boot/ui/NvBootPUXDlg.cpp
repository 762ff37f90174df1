#include "setup/boot/ui/NvBootPUXDlg.h"

#include "platform/win/document.h"
#include "platform/win/messagebox.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/NvFileDlg.h"
#include "setup/ui/ShellDialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPathMinWidth = 380;
constexpr int kIconConvert = 184;
constexpr int kIconChoose = 190;

QPushButton* DialogButton(QWidget* parent, int id, int icon)
{
    QPushButton* button = MakeButton(parent, id, DialogText(NvBootPUXDlg::kDialogId, id), icon);
    button->setIconSize(QSize(24, 24));
    return button;
}

QLineEdit* PathField(QWidget* parent, int id)
{
    auto* field = WithId(new QLineEdit(parent), id);
    // Set by the choose buttons and the settings; typing is not read back.
    field->setReadOnly(true);
    field->setMinimumWidth(kPathMinWidth);
    return field;
}

}  // namespace

NvBootPUXDlg::NvBootPUXDlg(QWidget* parent, int port, int bootType, const std::string& fileText,
                           boot::BootPuxOptions options)
    : QDialog(parent), QtWindow(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(kDialogId));

    convert_ = DialogButton(this, win::IDOK, kIconConvert);
    convert_->setDefault(true);
    logicBoot_ = DialogButton(this, boot::kLogicBootButton, boot::kIconLogicBoot);
    close_ = DialogButton(this, win::IDCANCEL, 0);
    motorTable_ = DialogButton(this, boot::kMotorTableButton, boot::kIconMotorTable);
    chooseMotorTable_ = DialogButton(this, boot::kChooseMotorTableButton, kIconChoose);
    chooseFirmware_ = DialogButton(this, boot::kChooseFirmwareButton, kIconChoose);

    portsLabel_ = WithId(new QLabel(this), boot::kPuxPortsLabel);
    ports_ = WithId(new QComboBox(this), boot::kPuxPortList);
    ports_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    portsLabel_->setBuddy(ports_);
    hv5_ = WithId(new QLabel(this), boot::kHv5Text);
    hv5_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLabel_ = WithId(new QLabel(this), boot::kPuxFileLabel);
    motorTablePath_ = PathField(this, boot::kMotorTableText);
    fileToLoad_ = PathField(this, boot::kFileToLoadText);
    fileLabel_->setBuddy(fileToLoad_);

    auto* grid = new QGridLayout;
    grid->addWidget(portsLabel_, 0, 0);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(ports_);
    portRow->addStretch(1);
    portRow->addWidget(hv5_);
    grid->addLayout(portRow, 0, 1, 1, 2);
    grid->addWidget(fileLabel_, 1, 0);
    grid->addWidget(fileToLoad_, 1, 1);
    grid->addWidget(chooseFirmware_, 1, 2);
    grid->addWidget(motorTable_, 2, 0);
    grid->addWidget(motorTablePath_, 2, 1);
    grid->addWidget(chooseMotorTable_, 2, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(convert_);
    buttons->addWidget(logicBoot_);
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    setTabOrder(ports_, chooseFirmware_);
    setTabOrder(chooseFirmware_, motorTable_);
    setTabOrder(motorTable_, chooseMotorTable_);
    setTabOrder(chooseMotorTable_, convert_);
    setTabOrder(convert_, logicBoot_);
    setTabOrder(logicBoot_, close_);

    connect(convert_, &QPushButton::clicked, this, [this] { presenter_->OnOK(); });
    connect(close_, &QPushButton::clicked, this, [this] { reject(); });
    connect(logicBoot_, &QPushButton::clicked, this, [this] { presenter_->OnLogicBoot(); });
    connect(motorTable_, &QPushButton::clicked, this, [this] { presenter_->OnMotorTable(); });
    connect(chooseMotorTable_, &QPushButton::clicked, this, [this] { presenter_->OnChooseMotorTable(); });
    connect(chooseFirmware_, &QPushButton::clicked, this, [this] { presenter_->OnChooseFirmware(); });
    connect(ports_, &QComboBox::activated, this, [this](int index) { presenter_->OnPortChange(index); });

    boot::BootPuxUi& ui = *this;
    presenter_ = std::make_unique<boot::BootPuxPresenter>(ui, boot::BootPuxArgs{port, bootType, fileText},
                                                          std::move(options));
    presenter_->Open(Id());
    chooseFirmware_->setFocus();
}

NvBootPUXDlg::~NvBootPUXDlg()
{
    presenter_->Close();
    presenter_.reset();
    Unregister();
}

void NvBootPUXDlg::closeEvent(QCloseEvent* event)
{
    // Waits for work still going; then the boot slot and status are cleared.
    presenter_->Close();
    // Not QDialog's: it would reject, and Cancel is refused while a run goes.
    event->accept();
}

void NvBootPUXDlg::reject()
{
    close();
}

void NvBootPUXDlg::ShowView()
{
    const boot::BootPuxView& view = presenter_->View();
    showing_ = true;
    setWindowTitle(Cp1252Text(view.title));
    portsLabel_->setText(Cp1252Text(view.portsLabel));
    fileLabel_->setText(Cp1252Text(view.fileLabel));
    if (ports_->count() != static_cast<int>(view.ports.size())) {
        ports_->clear();
        for (const std::string& port : view.ports)
            ports_->addItem(Cp1252Text(port));
    }
    ports_->setCurrentIndex(view.portIndex);
    hv5_->setText(Cp1252Text(view.hv5));
    motorTablePath_->setText(Cp1252Text(view.motorTable));
    motorTablePath_->setToolTip(motorTablePath_->text());
    fileToLoad_->setText(Cp1252Text(view.fileToLoad));
    fileToLoad_->setToolTip(fileToLoad_->text());
    convert_->setEnabled(view.convertEnabled);
    motorTable_->setEnabled(view.motorTableEnabled);
    showing_ = false;
}

void NvBootPUXDlg::ViewChanged()
{
    ShowView();
}

int NvBootPUXDlg::ShowBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    return win::MessageBox(Id(), text, caption, flags);
}

std::optional<std::string> NvBootPUXDlg::AskCode(const std::string& caption)
{
    return CurrentShellDialogs().AskServiceCode(this, caption);
}

std::optional<std::string> NvBootPUXDlg::ChooseFile(const std::string& title, const std::string& folder,
                                                    const std::string& filterName, const std::string& filterPattern)
{
    const std::string filter = filterPattern.empty() ? std::string() : filterName + "|" + filterPattern + "||";
    NvFileDlg dialog(true, {}, {}, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    dialog.SetTitle(title);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != NvFileDlg::kOk)
        return std::nullopt;
    return dialog.GetPathName();
}

bool NvBootPUXDlg::OpenDocument(const std::string& path)
{
    return win::OpenDocument(path);
}
