#include "setup/app/CPasswordDlg.h"

#include "setup/ui/AccessRules.h"
#include "setup/ui/AppStrings.h"
#include "setup/ui/DialogSupport.h"
#include "platform/win/messagebox.h"
#include "platform/win/wait.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAccessTable = 8;
constexpr int kIdSetPassword = 3;
constexpr int kIconSetPassword = 187;
constexpr int kIconCancelAccess = 188;
// The longest part of a drive's answer quoted in a box.
constexpr size_t kMaxQuotedAnswer = 32;

QString LevelName(int level)
{
    if (level == accessrules::kLevelCount - 1)
        return QString::fromLatin1(accessrules::kTopLevelName);
    return TableText(kAccessTable, 4 + level);
}

void ShowBox(int stringId, std::initializer_list<std::string_view> values, uint32_t icon)
{
    win::MessageBox(NvTarvikInfo::GetMainWindow(), FillTextFields(LoadResourceString(stringId), values),
                    NvTarvikInfo::GetText(0, kAccessTable), win::MB_OK | icon);
}

void ShowError(int stringId, std::initializer_list<std::string_view> values = {})
{
    ShowBox(stringId, values, win::MB_ICONERROR);
}

void ShowInformation(int stringId, std::initializer_list<std::string_view> values)
{
    ShowBox(stringId, values, win::MB_ICONINFORMATION);
}

}  // namespace

CPasswordDlg::CPasswordDlg(QWidget* parent, bool applyAtOnce, const std::string& password)
    : QDialog(parent),
      drive_(NvTarvikInfo::GetCurrentDrive()),
      applyAtOnce_(applyAtOnce),
      parent_(parent),
      password_(password)
{
    setObjectName(QString::number(kDialogId));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Its opener is disabled while it is open; the dialog itself is not.
    setEnabled(true);

    combo_ = WithId(new QComboBox(this), 1046);
    for (int level = 0; level < accessrules::kLevelCount; ++level)
        combo_->addItem(LevelName(level), level);
    levelName_ = WithId(new QLabel(this), 1151);
    QFont bold = levelName_->font();
    bold.setBold(true);
    levelName_->setFont(bold);
    edit_ = WithId(new QLineEdit(this), 1036);
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setMinimumWidth(160);
    QLabel* levelLabel = WithId(new QLabel(TableText(kAccessTable, 2), this), 1094);
    QLabel* passwordLabel = WithId(new QLabel(TableText(kAccessTable, 3), this), 1047);
    levelLabel->setBuddy(combo_);
    passwordLabel->setBuddy(edit_);

    ok_ = MakeButton(this, kIdOk, DialogText(kDialogId, kIdOk), kIconOk);
    ok_->setDefault(true);
    QPushButton* setPassword = MakeButton(this, kIdSetPassword, DialogText(kDialogId, kIdSetPassword), kIconSetPassword);
    QPushButton* cancel = MakeButton(this, kIdCancel, DialogText(kDialogId, kIdCancel), kIconCancelAccess);

    auto* grid = new QGridLayout;
    grid->addWidget(levelName_, 0, 0, 1, 2);
    grid->addWidget(levelLabel, 1, 0);
    grid->addWidget(combo_, 1, 1);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(edit_, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(setPassword);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    closeTimer_ = new QTimer(this);
    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(kCloseDelayMs);
    connect(closeTimer_, &QTimer::timeout, this, [this] { CloseDialog(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(setPassword, &QPushButton::clicked, this, [this] { OnSetPassword(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseDialog(); });
    connect(this, &QDialog::rejected, this, [this] { CloseDialog(); });
    connect(combo_, &QComboBox::activated, this, [this](int index) { ShowLevel(index); });
    // After a refused code OK waits for another one.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        if (!closing_ && !closeTimer_->isActive() && isEnabled())
            ok_->setEnabled(true);
    });

    // After a restart (GV11) the drive grants nothing until it has the code
    // again: the level shown is the one it grants.
    levelBefore_ = NvTarvikInfo::GetAccessLevel(drive_);
    level_ = applyAtOnce_ ? 0 : levelBefore_;
    if (level_ < 0 || level_ >= accessrules::kLevelCount)
        level_ = 0;
    combo_->setCurrentIndex(level_);
    setWindowTitle(TableText(kAccessTable, applyAtOnce_ ? 1 : 0));
    ShowLevel(level_);
    edit_->setFocus();
    if (applyAtOnce_)
        QTimer::singleShot(0, this, [this] { SendPassword("GV7", password_); });
}

CPasswordDlg::~CPasswordDlg()
{
    std::fill(password_.begin(), password_.end(), '\0');
    if (parent_)
        parent_->setEnabled(true);
}

bool CPasswordDlg::IsClosing() const
{
    return closing_ || closeTimer_->isActive();
}

void CPasswordDlg::Supersede()
{
    closing_ = true;
    closeTimer_->stop();
    parent_ = nullptr;
    hide();
    deleteLater();
}

void CPasswordDlg::closeEvent(QCloseEvent* event)
{
    // While a code is on its way the dialog stays.
    if (!isEnabled() && !closeTimer_->isActive() && !closing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CPasswordDlg::OnOk()
{
    std::string typed = Cp1252Bytes(edit_->text());
    if (NvTarvikInfo::GetConnectionStatus() != kDisconnected)
        SendPassword("GV7", typed);
    else {
        const int level = accessrules::OfflineLevel(typed, NvTarvikInfo::GetAccessWords());
        combo_->setCurrentIndex(level);
        SetLevel(level);
        CloseDialog();
    }
    std::fill(typed.begin(), typed.end(), '\0');
}

void CPasswordDlg::SendPassword(const std::string& variable, const std::string& typed)
{
    if (closing_)
        return;
    if (!accessrules::MaySendCode(NvTarvikInfo::GetConnectionStatus())) {
        ShowError(kStringAccessLineBusy);
        TakeInput();
        return;
    }
    ok_->setEnabled(false);
    setEnabled(false);
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive_);
    const bool hasGV8 = groups && groups->FindAnyItem("GV8");
    const std::string code = accessrules::CodeToSend(hasGV8, typed);
    const int written = NvTarvikInfo::WriteVar(drive_, variable, code, true);
    // Superseded while the code was on its way: the new dialog decides.
    if (closing_)
        return;
    setEnabled(true);
    if (written != 0) {
        SendFailed();
        return;
    }
    int level = -1;
    if (hasGV8) {
        std::string value;
        const int read = NvTarvikInfo::ReadVar(drive_, "GV8", value, true);
        if (closing_)
            return;
        if (read != 0) {
            SendFailed();
            return;
        }
        level = NvTarvikInfo::AccessLevelOfGV8(value);
        if (level < 0) {
            ShowError(kStringAccessBadGV8, {value.substr(0, kMaxQuotedAnswer)});
            SendFailed();
            return;
        }
    } else {
        level = NvTarvikInfo::AccessLevelOfCode(code);
    }
    combo_->setCurrentIndex(level);
    SetLevel(level);
    if (applyAtOnce_ && level < levelBefore_) {
        LevelNotRestored(level);
        return;
    }
    Granted();
}

void CPasswordDlg::LevelNotRestored(int granted)
{
    // The code in force does not give the level back (the top level keeps a
    // lower code): say so and wait for the password.
    ShowInformation(kStringAccessLevelNotRestored,
                    {Cp1252Bytes(LevelName(granted)), Cp1252Bytes(LevelName(levelBefore_))});
    applyAtOnce_ = false;
    setWindowTitle(TableText(kAccessTable, 0));
    ok_->setEnabled(true);
    TakeInput();
}

void CPasswordDlg::TakeInput()
{
    if (closing_)
        return;
    activateWindow();
    raise();
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
}

void CPasswordDlg::SendFailed()
{
    // OK stays disabled until another code is typed. A drive that restarted
    // and took no code is at level 0.
    if (applyAtOnce_)
        SetLevel(0);
    TakeInput();
}

void CPasswordDlg::Granted()
{
    ok_->setEnabled(true);
    if (QPushButton* cancel = findChild<QPushButton*>(QString::number(kIdCancel)))
        cancel->setFocus();
    QApplication::alert(this);
    win::Beep();
    setEnabled(false);
    setFocus();
    closeTimer_->start();
}

void CPasswordDlg::ShowLevel(int level)
{
    edit_->show();
    levelName_->setText(LevelName(std::clamp(level, 0, accessrules::kLevelCount - 1)));
}

void CPasswordDlg::SetLevel(int level)
{
    NvTarvikInfo::SetAccessLevel(drive_, level);
    level_ = level;
    ShowLevel(level);
}

void CPasswordDlg::OnSetPassword()
{
    const int level = combo_->currentIndex();
    if (level == 0)
        return;
    if (!accessrules::MaySetPassword(NvTarvikInfo::GetAccessLevel(drive_), level)) {
        ShowError(kStringAccessPasswordRefused);
        return;
    }
    std::string typed = Cp1252Bytes(edit_->text());
    NvTarvikInfo::SetPassword(level, typed);
    std::fill(typed.begin(), typed.end(), '\0');
}

void CPasswordDlg::CloseDialog()
{
    if (closing_)
        return;
    closing_ = true;
    closeTimer_->stop();
    if (parent_)
        parent_->setEnabled(true);
    close();
}
