#include "setup/boot/ui/CBootDlg.h"

#include "platform/win/document.h"
#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/boot/rules/BootDialogRules.h"
#include "setup/boot/rules/BootDialogTexts.h"
#include "setup/boot/ui/CCommSettingsDlg.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/NvFileDlg.h"
#include "setup/ui/ShellDialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int kPaneMinWidth = 420;
constexpr int kPaneMinLines = 10;

QPushButton* DialogButton(QWidget* parent, int id, int icon)
{
    QPushButton* button = MakeButton(parent, id, DialogText(CBootDlg::kDialogId, id), icon);
    button->setIconSize(QSize(24, 24));
    return button;
}

QPlainTextEdit* MakePane(QWidget* parent, int id)
{
    auto* pane = WithId(new QPlainTextEdit(parent), id);
    pane->setReadOnly(true);
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = pane->font();
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    pane->setFont(font);
    pane->setMinimumSize(kPaneMinWidth, pane->fontMetrics().lineSpacing() * kPaneMinLines);
    pane->hide();
    return pane;
}

// The panes show lines ended by '\n'.
std::string WithoutCarriageReturns(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            plain += c;
    return plain;
}

}  // namespace

CBootDlg::CBootDlg(QWidget* parent, int linkPort, int linkBaud, int mode, boot::BootDialogOptions options)
    : QDialog(parent), QtWindow(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(kDialogId));

    run_ = DialogButton(this, win::IDOK, boot::kIconRun);
    run_->setDefault(true);
    level_ = DialogButton(this, boot::kLevelButton, boot::kIconLevel);
    settings_ = DialogButton(this, boot::kSettingsButton, boot::kIconSettings);
    cancel_ = DialogButton(this, win::IDCANCEL, boot::kIconClose);
    moduleTable_ = DialogButton(this, boot::kModuleTableButton, boot::kIconChoose);

    operationLabel_ = WithId(new QLabel(this), boot::kOperationLabel);
    operations_ = WithId(new QComboBox(this), boot::kOperationList);
    operations_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    operationLabel_->setBuddy(operations_);
    debug_ = WithId(new QCheckBox(DialogText(kDialogId, boot::kDebugBox), this), boot::kDebugBox);
    levelWord_ = WithId(new QLabel(this), boot::kLevelText);
    QFont bold = levelWord_->font();
    bold.setBold(true);
    levelWord_->setFont(bold);
    moduleTableLabel_ = WithId(new QLabel(this), boot::kModuleTableLabel);
    folderLabel_ = WithId(new QLabel(this), boot::kFolderLabel);
    folder_ = WithId(new QLineEdit(this), boot::kFolderText);
    folder_->setReadOnly(true);
    folder_->setMinimumWidth(kPaneMinWidth);
    folderLabel_->setBuddy(folder_);

    progress_ = WithId(new QGroupBox(this), boot::kProgressCaption);
    progressText_ = WithId(new QLabel(progress_), boot::kProgressText);
    progressBar_ = WithId(new QProgressBar(progress_), boot::kProgressBar);
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    auto* progressLayout = new QVBoxLayout(progress_);
    progressLayout->addWidget(progressText_);
    progressLayout->addWidget(progressBar_);

    enginePane_ = MakePane(this, boot::kEnginePane);
    devicePane_ = MakePane(this, boot::kDevicePane);
    for (QPlainTextEdit* pane : {enginePane_, devicePane_})
        pane->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(level_);
    buttons->addWidget(settings_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);

    auto* form = new QGridLayout;
    form->addWidget(operationLabel_, 0, 0);
    auto* operationRow = new QHBoxLayout;
    operationRow->addWidget(operations_, 1);
    operationRow->addWidget(levelWord_);
    operationRow->addWidget(debug_);
    form->addLayout(operationRow, 0, 1);
    form->addWidget(moduleTableLabel_, 1, 0);
    form->addWidget(moduleTable_, 1, 1, Qt::AlignLeft);
    form->addWidget(folderLabel_, 2, 0);
    form->addWidget(folder_, 2, 1);
    form->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(buttons);
    left->addLayout(form);
    left->addWidget(progress_);
    left->addWidget(enginePane_, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(devicePane_, 1);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    setTabOrder(run_, level_);
    setTabOrder(level_, settings_);
    setTabOrder(settings_, cancel_);
    setTabOrder(cancel_, operations_);
    setTabOrder(operations_, debug_);
    setTabOrder(debug_, moduleTable_);
    setTabOrder(moduleTable_, folder_);
    setTabOrder(folder_, enginePane_);
    setTabOrder(enginePane_, devicePane_);

    connect(run_, &QPushButton::clicked, this, [this] { presenter_->OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(level_, &QPushButton::clicked, this, [this] { presenter_->OnLevel(); });
    connect(settings_, &QPushButton::clicked, this, [this] { presenter_->OnSerialSettings(); });
    connect(moduleTable_, &QPushButton::clicked, this, [this] { presenter_->OnChooseModuleTable(); });
    connect(operations_, &QComboBox::activated, this, [this](int index) { presenter_->SelectOperation(index); });
    connect(debug_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!showing_)
            presenter_->SetDebug(checked);
    });
    // The level change's own key.
    auto* levelKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_A), this);
    connect(levelKey, &QShortcut::activated, this, [this] {
        if (level_->isEnabled())
            presenter_->OnLevel();
    });

    boot::BootDialogUi& ui = *this;
    presenter_ = std::make_unique<boot::BootDialogPresenter>(
        ui, boot::BootDialogArgs{linkPort, linkBaud, mode != 0 ? 1 : 0}, std::move(options));
    presenter_->Open(Id());
    run_->setFocus();
}

CBootDlg::~CBootDlg()
{
    // A window destroyed without closing (the frame going) leaves no run and
    // no boot slot behind.
    presenter_->Close();
    presenter_.reset();
    Unregister();
}

void CBootDlg::closeEvent(QCloseEvent* event)
{
    // Stops a run first; returns once it has ended.
    presenter_->Close();
    // Not QDialog's: it would reject, and Cancel is refused while a run goes.
    event->accept();
}

void CBootDlg::reject()
{
    // Cancel and Escape do nothing while a run goes.
    if (presenter_->Running())
        return;
    close();
}

bool CBootDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in a pane removes its selection.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (auto* pane = qobject_cast<QPlainTextEdit*>(watched)) {
            QTextCursor cursor = pane->textCursor();
            if (cursor.hasSelection()) {
                cursor.removeSelectedText();
                pane->setTextCursor(cursor);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CBootDlg::ShowView()
{
    const boot::BootDialogView& view = presenter_->View();
    showing_ = true;
    setWindowTitle(Cp1252Text(view.title));
    levelWord_->setText(Cp1252Text(view.levelWord));
    moduleTableLabel_->setText(Cp1252Text(view.moduleTableLabel));
    folderLabel_->setText(Cp1252Text(view.folderLabel));
    operationLabel_->setText(Cp1252Text(view.operationLabel));

    QStringList entries;
    for (const std::string& entry : view.operations)
        entries << Cp1252Text(entry);
    QStringList shown;
    for (int i = 0; i < operations_->count(); ++i)
        shown << operations_->itemText(i);
    if (shown != entries) {
        operations_->clear();
        operations_->addItems(entries);
    }
    operations_->setCurrentIndex(view.operation);
    debug_->setVisible(view.debugVisible);
    debug_->setChecked(view.debugChecked);
    folder_->setText(Cp1252Text(view.workingFolder));
    folder_->setToolTip(folder_->text());

    progress_->setTitle(Cp1252Text(view.progress.caption));
    progressText_->setText(Cp1252Text(view.progress.text));
    progressBar_->setValue(std::clamp(view.progress.position, 0, 100));

    run_->setEnabled(view.runEnabled);
    level_->setEnabled(view.levelEnabled);
    settings_->setEnabled(view.settingsEnabled);
    cancel_->setEnabled(view.cancelEnabled);
    // The run reads them when it starts: not changed while it goes.
    moduleTable_->setEnabled(!view.running);
    operations_->setEnabled(!view.running);
    ShowPanes();
    showing_ = false;
}

void CBootDlg::ShowPanes()
{
    const boot::PaneLayout& panes = presenter_->View().panes;
    if (enginePane_->isVisible() == panes.enginePane && devicePane_->isVisible() == panes.devicePane)
        return;
    enginePane_->setVisible(panes.enginePane);
    devicePane_->setVisible(panes.devicePane);
    // The window fits what it shows, and shrinks again when a pane goes.
    if (layout())
        layout()->activate();
    resize(minimumSizeHint());
}

void CBootDlg::ViewChanged()
{
    ShowView();
}

void CBootDlg::PaneAppended(int pane, const std::string& text)
{
    QPlainTextEdit* edit = pane == boot::kEnginePane ? enginePane_ : devicePane_;
    const std::string added = WithoutCarriageReturns(text);
    if (added.empty())
        return;
    const std::string shown = win::qt::FromQString(edit->toPlainText());
    const QTextCursor selection = edit->textCursor();
    const boot::PaneAppend rule = boot::AppendToPane(shown, static_cast<size_t>(selection.selectionStart()),
                                                     static_cast<size_t>(selection.selectionEnd()), added);
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(Cp1252Text(added));
    if (rule.follow) {
        QTextCursor caret(edit->document());
        caret.setPosition(static_cast<int>(std::min<size_t>(rule.caret, rule.text.size())));
        edit->setTextCursor(caret);
        edit->ensureCursorVisible();
    } else {
        // The user's caret and selection stay where they were.
        edit->setTextCursor(selection);
    }
}

void CBootDlg::PanesCleared()
{
    enginePane_->clear();
    devicePane_->clear();
}

int CBootDlg::ShowBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    return win::MessageBox(Id(), text, caption, flags);
}

std::optional<std::string> CBootDlg::AskCode(const std::string& caption)
{
    return CurrentShellDialogs().AskServiceCode(this, caption);
}

std::optional<std::string> CBootDlg::AskLevel(const std::string& levelWord)
{
    return CurrentShellDialogs().AskBootLevel(this, levelWord);
}

std::optional<int> CBootDlg::ChooseFromList(const std::string& caption, const std::vector<std::string>& entries)
{
    return CurrentShellDialogs().ChooseFromList(this, caption, entries, 0);
}

std::optional<std::pair<std::string, std::string>> CBootDlg::AskTwoTexts(const std::string& caption,
                                                                       const std::string& first,
                                                                       const std::string& second)
{
    return CurrentShellDialogs().InputTwoValues(this, caption, first, second, false);
}

std::optional<std::string> CBootDlg::ChooseFile(const std::string& title, const std::string& folder,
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

std::optional<boot::CommSettingsRecord> CBootDlg::EditSerialSettings(const boot::CommSettingsRecord& record)
{
    return CCommSettingsDlg::Edit(record, this);
}

bool CBootDlg::OpenDocument(const std::string& path)
{
    return win::OpenDocument(path);
}
