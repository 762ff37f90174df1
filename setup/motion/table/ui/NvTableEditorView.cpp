#include "setup/motion/table/ui/NvTableEditorView.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/grid/NvGridCtrl.h"
#include "setup/motion/table/TableCoreServices.h"
#include "setup/motion/table/TableStrings.h"
#include "setup/motion/table/ui/NvTableEditorGrid.h"
#include "setup/ui/DialogSupport.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/FileDialogs.h"
#include "setup/ui/WindowKit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPulseButtons[] = {kIdStartButton, kIdStopButton, kIdResetButton};
constexpr int kHoldButtons[] = {kIdJogPlusButton, kIdJogMinusButton};
constexpr int kCommandButtons[] = {kIdHomingButton, kIdCycleButton};
constexpr int kRadios[] = {kIdManualRadio,  kIdAutomaticRadio, kIdContinuousRadio,
                           kIdBlockByBlockRadio, kIdHoldRadio,   kIdStepRadio};
constexpr int kEdits[] = {kIdStartBlockEdit, kIdPiecesEdit, kIdOverrideEdit, kIdCyclesEdit};

bool IsTableCommand(int id)
{
    return std::find(std::begin(kTableToolbarCommands), std::end(kTableToolbarCommands), id) !=
           std::end(kTableToolbarCommands);
}

QString FormText(int control)
{
    return DialogText(kTableFormId, control);
}

}  // namespace

template <class Action>
void NvTableEditorView::Guarded(Action action)
{
    ++busy_;
    action();
    --busy_;
    if (busy_ == 0 && closePending_) {
        closePending_ = false;
        CloseViewFrame(this);
    }
}

void NvTableEditorView::RequestClose()
{
    if (busy_ > 0)
        closePending_ = true;
    else
        CloseViewFrame(this);
}

NvTableEditorView::NvTableEditorView(int drive, QWidget* parent)
    : QWidget(parent), QtWindow(this), drive_(drive), slot_(drive, kSlot, Id())
{
    setObjectName(QStringLiteral("NvTableEditorView"));

    TableEditorServices editing = TableEditorServicesFor(drive, Id());
    const win::WindowId self = Id();
    // The transfers run off the user-interface thread, so the program keeps
    // repainting while the line is busy.
    editing.readTable = [drive, self](NvTableInfo& table) {
        int done = 0;
        DriveIoRunner::Run(self, [&] { done = NvTarvikInfo::ReadPositionTable(drive, table); });
        return done;
    };
    editing.writeTable = [drive, self](NvTableInfo& table, std::vector<int>* unsent) {
        int done = 0;
        DriveIoRunner::Run(self, [&] { done = NvTarvikInfo::WritePositionTable(drive, table, unsent); });
        return done;
    };
    editing.writeRows = [drive, self](const std::vector<int>& rows, NvTableInfo& table) {
        int done = 0;
        DriveIoRunner::Run(self, [&] { done = NvTarvikInfo::WritePositionRows(drive, rows, table); });
        return done;
    };
    editing.enableMainWindow = [this](bool enable) {
        if (QWidget* top = window(); top && top != this)
            top->setEnabled(enable);
    };
    editing.rowChanged = [this](int row) { RefreshBlockRow(row); };
    editing.allRowsChanged = [this] { RefreshAllBlocks(); };
    editor_ = std::make_unique<TableEditor>(std::move(editing));

    TableMonitorServices monitoring = TableMonitorServicesFor(drive, Id());
    monitoring.rowAlarm = [this](int row, bool alarm) {
        if (row >= 0 && row < blockGrid_->GetRowCount())
            blockGrid_->SetRowAlarm(row, alarm ? 1 : 0);
    };
    monitoring.monitorCell = [this](int row, int column, const std::string& text) {
        monitorGrid_->SetCellText(row, column, text);
        monitorGrid_->AutoSizeColumns();
    };
    monitoring.panelChanged = [this] { ApplyPanel(); };
    monitor_ = std::make_unique<TableMonitor>(std::move(monitoring));

    BuildControls();
    SetupBlockColumns();
    for (int row = 0; row < NvTableInfo::kBlockCount; ++row)
        blockGrid_->InsertRow(row, "");
    RefreshAllBlocks();
    SetupMonitorGrid();
    ApplyPanel();
}

NvTableEditorView::~NvTableEditorView()
{
    monitor_->Stop();
}

// ---- Layout ---------------------------------------------------------------------------------

void NvTableEditorView::BuildControls()
{
    blockGrid_ = WithId(new NvTableEditorGrid(this), kIdBlockGrid);
    blockGrid_->SetNotifyWindow(Id());
    blockGrid_->setShowGrid(true);
    monitorGrid_ = WithId(new NvGridCtrl(this), kIdMonitorGrid);
    monitorGrid_->SetNotifyWindow(Id());
    monitorGrid_->setShowGrid(true);

    auto* grids = new QVBoxLayout;
    grids->addWidget(blockGrid_, 1);
    grids->addWidget(monitorGrid_);
    panel_ = BuildPanel();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addWidget(panel_, 0, Qt::AlignTop);
    setTabOrder(blockGrid_, monitorGrid_);
}

QWidget* NvTableEditorView::BuildPanel()
{
    auto* panel = WithId(new QGroupBox(FormText(kIdPanelFrame), this), kIdPanelFrame);
    controls_[kIdPanelFrame] = panel;
    auto* layout = new QVBoxLayout(panel);

    const auto radio = [this](int id, QWidget* parent) {
        auto* button = WithId(new QRadioButton(FormText(id), parent), id);
        button->setAutoExclusive(false);
        controls_[id] = button;
        connect(button, &QRadioButton::clicked, this, [this, id] {
            Guarded([&] {
                monitor_->RadioClicked(id);
                ApplyPanel();
            });
        });
        return button;
    };
    const auto labelled = [this](int labelId, int editId, QGridLayout* grid, int row, QWidget* parent) {
        auto* label = WithId(new QLabel(FormText(labelId), parent), labelId);
        auto* edit = WithId(new QLineEdit(parent), editId);
        label->setBuddy(edit);
        controls_[labelId] = label;
        controls_[editId] = edit;
        edits_[editId] = edit;
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        connect(edit, &QLineEdit::returnPressed, this, [this, editId] {
            Guarded([&] {
                monitor_->EnterPressed(editId, EditTexts());
                ApplyPanel();
            });
        });
    };

    auto* mode = WithId(new QGroupBox(FormText(kIdModeFrame), panel), kIdModeFrame);
    controls_[kIdModeFrame] = mode;
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->addWidget(radio(kIdManualRadio, mode));
    modeRow->addWidget(radio(kIdAutomaticRadio, mode));
    layout->addWidget(mode);

    auto* first = new QWidget(panel);
    auto* firstGrid = new QGridLayout(first);
    firstGrid->setContentsMargins(0, 0, 0, 0);
    firstGrid->addWidget(radio(kIdContinuousRadio, first), 0, 0);
    firstGrid->addWidget(radio(kIdBlockByBlockRadio, first), 0, 1);
    labelled(kIdStartBlockLabel, kIdStartBlockEdit, firstGrid, 1, first);
    labelled(kIdPiecesLabel, kIdPiecesEdit, firstGrid, 2, first);
    layout->addWidget(first);

    auto* second = new QWidget(panel);
    auto* secondGrid = new QGridLayout(second);
    secondGrid->setContentsMargins(0, 0, 0, 0);
    secondGrid->addWidget(radio(kIdHoldRadio, second), 0, 0);
    secondGrid->addWidget(radio(kIdStepRadio, second), 0, 1);
    labelled(kIdOverrideLabel, kIdOverrideEdit, secondGrid, 1, second);
    labelled(kIdCyclesLabel, kIdCyclesEdit, secondGrid, 2, second);
    layout->addWidget(second);

    auto* buttons = new QGridLayout;
    const auto button = [this, panel, buttons](int id, int row, int column, bool checkable) {
        auto* push = WithId(new QPushButton(FormText(id), panel), id);
        push->setCheckable(checkable);
        push->setAutoDefault(false);
        controls_[id] = push;
        buttons->addWidget(push, row, column);
        return push;
    };
    button(kIdStartButton, 0, 0, false);
    button(kIdStopButton, 0, 1, false);
    button(kIdResetButton, 1, 0, false);
    button(kIdHomingButton, 1, 1, false);
    button(kIdCycleButton, 2, 0, false);
    button(kIdJogPlusButton, 3, 0, true);
    button(kIdJogMinusButton, 3, 1, true);
    layout->addLayout(buttons);
    layout->addStretch(1);

    for (int id : kPulseButtons)
        connect(static_cast<QPushButton*>(controls_[id]), &QPushButton::clicked, this, [this, id] {
            Guarded([&] {
                monitor_->PulseButton(id);
                ApplyPanel();
            });
        });
    for (int id : kHoldButtons)
        connect(static_cast<QPushButton*>(controls_[id]), &QPushButton::clicked, this, [this, id](bool checked) {
            Guarded([&] {
                monitor_->HoldClicked(id, checked);
                ApplyPanel();
            });
        });
    for (int id : kCommandButtons)
        connect(static_cast<QPushButton*>(controls_[id]), &QPushButton::clicked, this, [this, id] {
            Guarded([&] {
                monitor_->CommandButton(id);
                ApplyPanel();
            });
        });
    return panel;
}

void NvTableEditorView::SetupBlockColumns()
{
    columns_ = editor_->ColumnCount();
    const QFontMetrics metrics = blockGrid_->fontMetrics();
    const auto width = [&](const char* text, int times) { return metrics.horizontalAdvance(QString::fromLatin1(text)) * times; };
    for (int column = 0; column < columns_; ++column) {
        blockGrid_->InsertColumn(column, BlockColumnHeading(column));
        blockGrid_->SetHeaderCheck(column, CHECK_NONE);
    }
    // Fixed widths where the contents vary, so a column never jumps as
    // values come and go.
    blockGrid_->SetColumnWidthSetting(kColumnMode, width("INCREMENTAL  ", 1) + 24);
    blockGrid_->SetColumnWidthSetting(kColumnPosition, width("4294967295  ", 1));
    blockGrid_->SetColumnWidthSetting(kColumnVelocity, width("4294967295  ", 1));
    blockGrid_->SetColumnWidthSetting(kColumnTime, width("TIME", 2));
    // The eight boxes are squares of the row's height.
    const int boxes = 8 * blockGrid_->verticalHeader()->defaultSectionSize() + 8;
    blockGrid_->SetColumnWidthSetting(kColumnOutputs, std::max({width("PROGOUT", 2), width("PROGOUT(b7-b0)", 1) + 12, boxes}));
    blockGrid_->SetColumnWidthSetting(kColumnNext, width("NEXT", 2) + 24);
}

void NvTableEditorView::SetupMonitorGrid()
{
    for (int column = 0; column < kMonitorColumns; ++column) {
        monitorGrid_->InsertColumn(column, MonitorHeading(column));
        monitorGrid_->SetHeaderCheck(column, CHECK_NONE);
    }
    for (int row = 0; row < kMonitorRows; ++row) {
        monitorGrid_->InsertRow(row, MonitorLabel(row, 0));
        for (int column = 0; column < kMonitorColumns; ++column) {
            if (column % 2 == 0) {
                monitorGrid_->SetCellText(row, column, MonitorLabel(row, column));
                monitorGrid_->SetCellBold(row, column, 1);
                monitorGrid_->EnableCell(row, column, 0);
            } else {
                monitorGrid_->SetCellEdit(row, column, monitor_->MonitorValue(row, column).c_str());
                monitorGrid_->EnableCell(row, column, row == kPiecesRow && column == kPiecesColumn ? 1 : 0);
            }
        }
    }
    // Room for any 32-bit value, so the grid keeps its width as values come.
    const int value = monitorGrid_->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 16;
    monitorGrid_->SetColumnWidthSetting(1, value);
    monitorGrid_->SetColumnWidthSetting(3, value);
    monitorGrid_->AutoSizeColumns();
    monitorGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    monitorGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    monitorGrid_->setMinimumWidth(monitorGrid_->sizeHint().width());
    monitorGrid_->FitHeightToRows();
}

// ---- Rows and the panel -----------------------------------------------------------------------

void NvTableEditorView::RefreshBlockRow(int row)
{
    const BlockRowView view = editor_->Row(row);
    for (int column = 0; column < std::min<int>(columns_, static_cast<int>(view.cells.size())); ++column) {
        const BlockCellView& cell = view.cells[static_cast<size_t>(column)];
        switch (cell.kind) {
        case BlockCellKind::Header:
            blockGrid_->SetCellHeader(row, column);
            blockGrid_->SetCellText(row, column, cell.text);
            break;
        case BlockCellKind::Text:
            blockGrid_->SetCellEdit(row, column, cell.text.c_str());
            break;
        case BlockCellKind::Combo:
            // A number in no entry (read from the drive) shows as it is.
            blockGrid_->SetCellCombo(row, column, 0, cell.options, 0, std::max(0, cell.selection));
            if (cell.selection < 0)
                blockGrid_->SetCellText(row, column, cell.text);
            break;
        case BlockCellKind::Check:
            blockGrid_->SetCellCheck(row, column, cell.checked ? 1 : 0);
            blockGrid_->SetCellText(row, column, "");
            break;
        case BlockCellKind::Bits: {
            std::vector<int> bits;
            for (bool bit : cell.bits)
                bits.push_back(bit ? 1 : 0);
            blockGrid_->SetCellBits(row, column, bits);
            break;
        }
        }
        blockGrid_->EnableCell(row, column, cell.enabled ? 1 : 0);
    }
    blockGrid_->InvalidateCell(row, -1);
}

void NvTableEditorView::RefreshAllBlocks()
{
    const int focused = blockGrid_->GetFocusedRow();
    for (int row = 0; row < blockGrid_->GetRowCount(); ++row)
        RefreshBlockRow(row);
    if (focused >= 0)
        blockGrid_->SetFocusedRow(focused);
    blockGrid_->ScheduleAutoSize();
}

void NvTableEditorView::ApplyPanel()
{
    const PanelView view = monitor_->Panel();
    for (const auto& [id, state] : view.controls) {
        const auto found = controls_.find(id);
        if (found == controls_.end())
            continue;
        QWidget* control = found->second;
        control->setVisible(state.visible);
        control->setEnabled(state.enabled || id == kIdPanelFrame || id == kIdModeFrame);
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable())
            button->setChecked(state.checked);
    }
    for (const auto& [id, text] : view.editTexts)
        if (const auto found = edits_.find(id); found != edits_.end())
            found->second->setText(Cp1252Text(text));
    const bool running = monitor_->Running();
    panel_->setVisible(running);
    monitorGrid_->setVisible(running);
    CommandsChanged();
}

std::map<int, std::string> NvTableEditorView::EditTexts() const
{
    std::map<int, std::string> texts;
    for (const auto& [id, edit] : edits_)
        texts[id] = Cp1252Bytes(edit->text());
    return texts;
}

// ---- Messages and commands ----------------------------------------------------------------------

void NvTableEditorView::OnInitialUpdate()
{
    if (opened_)
        return;
    opened_ = true;
    Guarded([&] { editor_->Open(); });
    blockGrid_->AutoSizeColumns();
    CommandsChanged();
}

void NvTableEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!opened_)
        QTimer::singleShot(0, this, [this] { OnInitialUpdate(); });
}

void NvTableEditorView::OnGridEdit(int row, int column, win::LPARAM grid)
{
    if (grid == static_cast<win::LPARAM>(monitorGrid_->Id())) {
        if (row == kPiecesRow && column == kPiecesColumn)
            monitor_->PiecesEdited(monitorGrid_->GetCellText(row, column));
        return;
    }
    if (grid != static_cast<win::LPARAM>(blockGrid_->Id()))
        return;
    CellEntry entry;
    entry.text = blockGrid_->GetCellText(row, column);
    editor_->EditCell(row, column, entry);
}

void NvTableEditorView::OnCheckCell(int row, int column)
{
    const GridCell_st* cell = blockGrid_->Cell(row, column);
    if (!cell)
        return;
    CellEntry entry;
    entry.checked = cell->State == 1;
    editor_->EditCell(row, column, entry);
}

void NvTableEditorView::OnBitsCell(int row, int column)
{
    const GridCell_st* cell = blockGrid_->Cell(row, column);
    if (!cell)
        return;
    CellEntry entry;
    for (size_t bit = 0; bit < entry.bits.size() && bit < cell->Bits.size(); ++bit)
        entry.bits[bit] = cell->Bits[bit] == 1;
    editor_->EditCell(row, column, entry);
}

win::LRESULT NvTableEditorView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_APPNOTIFY) {
        switch (static_cast<int>(wParam)) {
        case ID_FILE_CLOSE:
        case static_cast<int>(APPN_CONNECTION):
            // Any change of the connection closes the editor.
            RequestClose();
            break;
        case static_cast<int>(APPN_VALUESREAD):
            monitor_->OnValuesRead(PanelRuleInputOf(drive_));
            RefreshAllBlocks();
            ApplyPanel();
            break;
        case static_cast<int>(APPN_GV11STARTED):
            Guarded([&] {
                monitor_->OnGv11Started();
                ApplyPanel();
            });
            break;
        case static_cast<int>(APPN_GV11DONE):
            Guarded([&] {
                monitor_->OnGv11Done();
                ApplyPanel();
            });
            break;
        default:
            break;
        }
        return 0;
    }
    if (msg == win::WM_CLOSE) {
        RequestClose();
        return 0;
    }
    if (msg == win::WM_TIMER && wParam == static_cast<win::WPARAM>(kMonitorTimerId)) {
        // The line is a transfer's while one runs.
        if (!DriveIoRunner::IsRunning())
            Guarded([&] { monitor_->Tick(); });
        return 0;
    }
    if (msg == WM_NVGRIDCTRL_EDIT_CHANGED) {
        Guarded([&] { OnGridEdit(static_cast<int>(wParam >> 16), static_cast<int>(wParam & 0xFFFF), lParam); });
        return 0;
    }
    if (msg == WM_NVGRIDCTRL_CHECKBOX_CLICKED) {
        Guarded([&] { OnCheckCell(static_cast<int>(wParam), static_cast<int>(lParam)); });
        return 0;
    }
    if (msg == WM_NVGRIDCTRL_CHECKARRAYBOX_CLICKED) {
        Guarded([&] { OnBitsCell(static_cast<int>(wParam), static_cast<int>(lParam)); });
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}

bool NvTableEditorView::IsActiveView() const
{
    const CMDIChildWnd* frame = FrameOfView(this);
    if (!frame)
        return true;
    const QMdiArea* area = frame->mdiArea();
    return !area || area->activeSubWindow() == frame || area->currentSubWindow() == frame;
}

bool NvTableEditorView::GridHasFocus() const
{
    // The window's focus child, whether or not the window is active now.
    return window()->focusWidget() == blockGrid_;
}

void NvTableEditorView::LoadFile()
{
    std::string path;
    std::string unused;
    if (!ShowFileDialog(path, unused, "", true, "", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ""))
        return;
    editor_->LoadFile(path);
}

void NvTableEditorView::SaveFile()
{
    std::string path;
    std::string unused;
    if (!ShowFileDialog(path, unused, "", false, "", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ""))
        return;
    editor_->SaveFile(path);
}

bool NvTableEditorView::OnCommand(int id)
{
    if (!IsTableCommand(id))
        return false;
    // The toolbar's state may lag behind: a command that is not enabled now
    // does nothing.
    if (!editor_->CommandState(id, monitor_->Running(), IsActiveView()).enabled)
        return true;
    Guarded([&] { RunCommand(id); });
    return true;
}

void NvTableEditorView::RunCommand(int id)
{
    const bool focus = GridHasFocus();
    switch (id) {
    case kCommandWriteTable:
        editor_->WriteTable();
        break;
    case kCommandReadTable:
        editor_->ReadTable();
        break;
    case kCommandMonitor:
        monitor_->Toggle();
        ApplyPanel();
        break;
    case kCommandLoadTable:
        LoadFile();
        break;
    case kCommandSaveTable:
        SaveFile();
        break;
    case kCommandWriteSelected:
        editor_->WriteSelected(blockGrid_->SelectedRows());
        break;
    case kCommandResetTable:
        editor_->ResetTable();
        break;
    case kCommandEditCopy:
        editor_->Copy(blockGrid_->SelectedRows(), focus);
        break;
    case kCommandEditCut:
        editor_->Cut(blockGrid_->SelectedRows(), focus);
        break;
    case kCommandEditPaste:
        editor_->Paste(blockGrid_->SelectedRows(), focus);
        break;
    case kCommandEditClear:
        editor_->Clear(blockGrid_->SelectedRows(), focus);
        break;
    case kCommandEditUndo:
        editor_->Undo();
        break;
    default:
        break;
    }
    CommandsChanged();
}

std::optional<CommandUpdate> NvTableEditorView::OnUpdateCommand(int id)
{
    if (!IsTableCommand(id))
        return std::nullopt;
    const TableCommandState state = editor_->CommandState(id, monitor_->Running(), IsActiveView());
    CommandUpdate update{state.enabled, std::nullopt};
    if (id == kCommandMonitor)
        update.checked = state.checked;
    return update;
}

void NvTableEditorView::CommandsChanged()
{
    emit CommandStatesChanged();
}
