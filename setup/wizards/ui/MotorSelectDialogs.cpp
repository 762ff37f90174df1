#include "setup/wizards/ui/MotorSelectDialogs.h"

#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/GridMessages.h"
#include "setup/grid/NvGridCtrl.h"
#include "setup/grid/NvGridParSetASet.h"
#include "setup/model/CMotor.h"
#include "setup/model/DriveArray.h"
#include "setup/model/Helpers.h"
#include "setup/ui/AppIcons.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/wizards/MotorSelectCore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using setup::kMotorTextGroup;

constexpr int kIconCopyToAll = 217;
constexpr int kIconRowButton = 284;
constexpr int kStringSetModeAll = 50800;
constexpr int kStringSetModeEach = 50801;

QString GroupText(int index)
{
    return TableText(kMotorTextGroup, index);
}

QLabel* Label(QWidget* parent, int id, const QString& text = QString())
{
    return WithId(new QLabel(text, parent), id);
}

}  // namespace

// ---- Both dialogs ---------------------------------------------------------

MotorSelectDialogBase::MotorSelectDialogBase(QWidget* parent, int dialogId, const MotorDialogRequest& request)
    : QDialog(parent),
      QtWindow(this),
      request_(request),
      connectedAtOpening_(NvTarvikInfo::GetConnectionStatus() == kConnected),
      opener_(parent),
      motorText_(request.mp1Text),
      specials_(setup::CurrentMotorSpecialTexts())
{
    setObjectName(QString::number(dialogId));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    NvTarvikInfo::SetHardwareInfoText(request_.drive, request_.rv7Text);

    list_ = WithId(new QListWidget(this), 1054);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    motorEdit_ = WithId(new QLineEdit(Cp1252Text(motorText_), this), 1055);
    rv7_ = Label(this, 1524, Cp1252Text(request_.rv7Text));
    rv7_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { OnListChoice(row); });

    // The opener waits; the dialog itself takes input.
    if (opener_)
        opener_->setEnabled(false);
    setEnabled(true);
}

MotorSelectDialogBase::~MotorSelectDialogBase()
{
    ReleaseOpener();
}

void MotorSelectDialogBase::ReleaseOpener()
{
    if (opener_)
        opener_->setEnabled(true);
    opener_ = nullptr;
}

void MotorSelectDialogBase::SetCaption()
{
    setWindowTitle(GroupText(request_.mode == 1 ? 1 : 0));
}

bool MotorSelectDialogBase::ZeroListed() const
{
    return !specials_.zero.empty() && std::find(entries_.begin(), entries_.end(), specials_.zero) != entries_.end();
}

void MotorSelectDialogBase::FillMotorList(MotorDialogKind kind)
{
    const int drive = request_.drive;
    setup::MotorListFacts facts;
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    const bool readsFile = record && NvTarvikInfo::GetHardwareInfoText(drive).empty() &&
                           setup::NeedsMotorFileRead(record->m_HasMotorFile, NvTarvikInfo::HasMotorsOfKind(drive) != 0);
    if (readsFile) {
        // The motor file travels from the drive: the windows keep painting.
        if (!DriveIoRunner::Run(Id(), [&] { facts = setup::ReadMotorListFacts(drive, kind, request_.mode); }))
            return;
    } else {
        facts = setup::ReadMotorListFacts(drive, kind, request_.mode);
    }
    entries_ = setup::MotorListEntries(facts, specials_);
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& entry : entries_)
        list_->addItem(Cp1252Text(entry));
    SelectByMotorText();
}

void MotorSelectDialogBase::SelectByMotorText()
{
    const int row = setup::SelectByMotorText(entries_, motorText_);
    {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(row);
        if (QListWidgetItem* item = list_->item(row))
            list_->scrollToItem(item);
    }
    ShowMotorData();
}

void MotorSelectDialogBase::OnListChoice(int row)
{
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    motorText_ = entries_[static_cast<size_t>(row)];
    motorEdit_->setText(Cp1252Text(motorText_));
    ShowMotorData();
}

void MotorSelectDialogBase::RunOkPlan(const setup::MotorOkPlan& plan)
{
    if (running_)
        return;
    running_ = true;
    ok_->setEnabled(false);
    const int drive = request_.drive;
    QPointer<MotorSelectDialogBase> self(this);
    for (const setup::MotorWrite& write : plan.writes) {
        std::string value = write.reference;
        NvTarvikInfo::SetParameter(drive, value, "MP1", write.set);
        if (!self)
            return;
    }
    if (plan.initMotor)
        NvTarvikInfo::InitMotorParameters(drive, *plan.initMotor);
    // The whole table travels: the windows keep painting meanwhile.
    if (self && plan.rereadStream && !DriveIoRunner::Run(Id(), [drive] { NvTarvikInfo::ReadParameterStream(drive); }))
        return;
    if (self && plan.runGC10)
        NvTarvikInfo::RunCommand("GC10");
    if (self) {
        running_ = false;
        close();
    }
}

void MotorSelectDialogBase::closeEvent(QCloseEvent* event)
{
    // OK's writes end first.
    if (running_) {
        event->ignore();
        return;
    }
    ReleaseOpener();
    QDialog::closeEvent(event);
}

void MotorSelectDialogBase::reject()
{
    if (running_)
        return;
    ReleaseOpener();
    QDialog::reject();
}

// ---- Dialog 173 -----------------------------------------------------------

CMotorSelectDialog::CMotorSelectDialog(QWidget* parent, const MotorDialogRequest& request)
    : MotorSelectDialogBase(parent, kDialogId, request),
      asynchronous_(NvTarvikInfo::IsAsynchronousMotor(request.drive) == 1)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(this, 1104, GroupText(2)));
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    auto* data = new QGridLayout;
    QFont bold = font();
    bold.setBold(true);
    const int captions[] = {1239, 1240, 1241, 1242};
    const int values[] = {1243, 1244, 1245, 1246};
    for (int i = 0; i < 4; ++i) {
        QLabel* caption = Label(this, captions[i]);
        caption->setFont(bold);
        data->addWidget(caption, i, 0);
        data->addWidget(Label(this, values[i]), i, 1);
    }
    data->setRowStretch(4, 1);
    middle->addLayout(data);
    layout->addLayout(middle, 1);
    layout->addWidget(motorEdit_);
    auto* hardware = new QHBoxLayout;
    hardware->addWidget(Label(this, 1523, GroupText(10)));
    hardware->addWidget(rv7_, 1);
    layout->addLayout(hardware);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok_));
    QObject::connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });

    if (asynchronous_) {
        for (int i = 0; i < 4; ++i)
            DataLabel(captions[i])->setText(GroupText(3 + i));
    } else {
        DataLabel(1239)->setText(GroupText(7));
        DataLabel(1240)->setText(GroupText(8));
        for (int id : {1241, 1242, 1245, 1246})
            DataLabel(id)->hide();
    }
    SetCaption();
    // Typing a reference selects the entry it begins like.
    QObject::connect(motorEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        motorText_ = Cp1252Bytes(text);
        SelectByMotorText();
    });
    FillMotorList(MotorDialogKind::Single);
    motorEdit_->setFocus();
}

QLabel* CMotorSelectDialog::DataLabel(int control) const
{
    return findChild<QLabel*>(QString::number(control));
}

void CMotorSelectDialog::ShowMotorData()
{
    const CMotorList* motors = NvTarvikInfo::GetMotors(request_.drive);
    const CMotor* motor = motors ? motors->FindMotorOfKind(motorText_, asynchronous_ ? 1 : 0) : nullptr;
    const setup::MotorDataTexts texts = setup::MotorDataFor(motor, asynchronous_);
    const int ids[] = {1243, 1244, 1245, 1246};
    const std::string* values[] = {&texts.text1243, &texts.text1244, &texts.text1245, &texts.text1246};
    for (int i = 0; i < 4; ++i)
        if (QLabel* label = DataLabel(ids[i]))
            label->setText(Cp1252Text(*values[i]).trimmed());
}

void CMotorSelectDialog::OnOK()
{
    motorText_ = Cp1252Bytes(motorEdit_->text());
    setup::MotorOkFacts facts;
    facts.mode = request_.mode;
    facts.connectedAtOpening = connectedAtOpening_;
    const NvDriveInfo* record = g_Drives.GetAt(request_.drive);
    facts.paramReadMode = record ? record->m_ParamReadMode : 0;
    facts.zeroListed = ZeroListed();
    RunOkPlan(setup::SingleMotorOk(motorText_, facts, specials_));
}

// ---- Dialog 391 -----------------------------------------------------------

CMotorSelectDialog1::CMotorSelectDialog1(QWidget* parent, const MotorDialogRequest& request)
    : MotorSelectDialogBase(parent, kDialogId, request)
{
    auto* layout = new QVBoxLayout(this);
    QLabel* catalogue = Label(this, 1104);
    layout->addWidget(catalogue);
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    auto* sets = new QVBoxLayout;
    auto* modeRow = new QHBoxLayout;
    setMode_ = WithId(new QComboBox(this), 1088);
    copyToAll_ = MakeButton(this, 1690, DialogText(kDialogId, 1690), kIconCopyToAll);
    modeRow->addWidget(setMode_, 1);
    modeRow->addWidget(copyToAll_);
    sets->addLayout(modeRow);
    auto* grids = new QHBoxLayout;
    setGrid_ = WithId(new NvGridParSetASet(this), 1689);
    rowButtons_ = WithId(new NvGridCtrl(this), 1691);
    grids->addWidget(setGrid_, 1);
    grids->addWidget(rowButtons_);
    sets->addLayout(grids);
    middle->addLayout(sets, 1);
    layout->addLayout(middle, 1);
    layout->addWidget(motorEdit_);
    auto* hardware = new QHBoxLayout;
    hardware->addWidget(Label(this, 1523, GroupText(10)));
    hardware->addWidget(rv7_, 1);
    layout->addLayout(hardware);
    layout->addLayout(MakeOkCancelRow(this, kDialogId, &ok_));
    QObject::connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(copyToAll_, &QPushButton::clicked, this, [this] { OnCopyToAllSets(); });
    QObject::connect(setMode_, &QComboBox::activated, this, [this](int index) { OnSetModeChange(index); });
    QObject::connect(motorEdit_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { motorText_ = Cp1252Bytes(text); });

    const int version = VersionToNumber(NvTarvikInfo::GetSoftwareVersion(request_.drive));
    if (setup::ShowsSetGrid(version)) {
        setMode_->addItem(StringText(kStringSetModeAll), 0);
        setMode_->addItem(StringText(kStringSetModeEach), 1);
        setMode_->setCurrentIndex(0);
        setGrid_->Bind(request_.drive, "MP1");
        setGridBound_ = true;
        rowButtons_->InsertColumn(0, "A", 0, -1);
        for (int row = 0; row < NvGridParSetASet::kSets; ++row) {
            rowButtons_->InsertRow(row, "");
            rowButtons_->SetCellIcon(row, 0, kIconRowButton);
        }
        rowButtons_->AutoSizeColumns();
        OnSetModeChange(0);
    } else {
        for (QWidget* control : std::initializer_list<QWidget*>{setMode_, setGrid_, copyToAll_, rowButtons_})
            control->hide();
    }
    FillMotorList(MotorDialogKind::PerSet);
    const CMotorList* motors = NvTarvikInfo::GetMotors(request_.drive);
    QString label = GroupText(14);
    if (!label.isEmpty() && !label.back().isSpace())
        label += QLatin1Char(' ');
    catalogue->setText(label + Cp1252Text(motors ? motors->GetFileName() : std::string()));
    SetCaption();
    motorEdit_->setFocus();
}

void CMotorSelectDialog1::OnSetModeChange(int selection)
{
    if (selection == 0) {
        copyToAll_->show();
        rowButtons_->hide();
    } else if (selection == 1) {
        copyToAll_->hide();
        rowButtons_->show();
    }
}

void CMotorSelectDialog1::OnCopyToAllSets()
{
    for (int row = 0; row < NvGridParSetASet::kSets; ++row)
        setGrid_->SetCellText(row, 1, motorText_);
}

win::LRESULT CMotorSelectDialog1::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == WM_NVGRIDCTRL_BUTTON_CLICKED) {
        const int row = static_cast<int>(wParam);
        if (row >= 0 && row < NvGridParSetASet::kSets)
            setGrid_->SetCellText(row, 1, motorText_);
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

void CMotorSelectDialog1::OnOK()
{
    motorText_ = Cp1252Bytes(motorEdit_->text());
    std::vector<std::string> rows;
    if (setGridBound_)
        for (int row = 0; row < NvGridParSetASet::kSets; ++row)
            rows.push_back(setGrid_->GetCellText(row, 1));
    setup::MotorOkFacts facts;
    facts.mode = request_.mode;
    facts.connectedAtOpening = connectedAtOpening_;
    const NvDriveInfo* record = g_Drives.GetAt(request_.drive);
    facts.paramReadMode = record ? record->m_ParamReadMode : 0;
    RunOkPlan(setup::PerSetMotorOk(rows, facts, specials_));
}

// ---- The service ------------------------------------------------------------

namespace {

class QtMotorDialogs : public MotorDialogService {
public:
    void Open(QWidget* parent, const MotorDialogRequest& request) override
    {
        QDialog* dialog = nullptr;
        if (request.kind == MotorDialogKind::PerSet)
            dialog = new CMotorSelectDialog1(parent, request);
        else
            dialog = new CMotorSelectDialog(parent, request);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
};

}  // namespace

void InstallMotorSelectDialogs()
{
    static QtMotorDialogs dialogs;
    SetMotorDialogService(&dialogs);
}
