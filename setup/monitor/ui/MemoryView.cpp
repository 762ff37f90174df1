#include "setup/monitor/ui/MemoryView.h"

#include "platform/win/messagebox.h"
#include "platform/win/qt/QtHost.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/NvMicroAddressList.h"
#include "setup/monitor/ErrorTexts.h"
#include "setup/ui/DriveIoRunner.h"
#include "setup/ui/NvListCtrl.h"
#include "setup/ui/WindowKit.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using win::qt::ToQString;

// Rows the table shows at least.
constexpr int kShownRows = 12;


}  // namespace

int WindowMemoryAccess::ReadVar(int drive, const std::string& name, std::string& value)
{
    int code = 0;
    DriveIoRunner::Run(m_Owner, [&] { code = m_Core.ReadVar(drive, name, value); });
    return code;
}

int WindowMemoryAccess::WriteVar(int drive, const std::string& name, const std::string& value)
{
    int code = 0;
    DriveIoRunner::Run(m_Owner, [&] { code = m_Core.WriteVar(drive, name, value); });
    return code;
}

NvMemView::NvMemView(int drive) : QtWindow(this), m_Drive(drive), m_Access(Id())
{
    setObjectName(QStringLiteral("NvMemView"));
    MemoryViewEffects effects;
    effects.startTimer = [this] { win::SetTimer(Id(), kMemoryTimer, kMemoryPeriodMs); };
    effects.stopTimer = [this] { win::KillTimer(Id(), kMemoryTimer); };
    effects.setTitle = [this](const std::string& title) { setWindowTitle(ToQString(title)); };
    effects.tableChanged = [this] { FillTable(); };
    effects.editRefused = [this] {
        win::MessageBox(Id(), ErrorText(kTextMemoryNotRead), ErrorText(kTextMemoryTitle),
                        win::MB_OK | win::MB_ICONEXCLAMATION);
    };
    m_Presenter = std::make_unique<MemoryViewPresenter>(drive, m_Access, std::move(effects));

    m_Table = new NvListCtrl(this);
    m_Table->setObjectName(QString::number(kMemoryList));
    m_Table->setShowGrid(true);
    m_Table->verticalHeader()->hide();
    m_Table->SetEditLimit(m_Presenter->EditLimit());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Table);
    QObject::connect(m_Table, &NvListCtrl::ValueCommitted, this,
                     [this](int row, int column) { OnCellCommitted(row, column); });
    QObject::connect(m_Table, &NvListCtrl::ContextMenuRequested, this, [this](const QPoint& globalPos) {
        std::unique_ptr<QMenu> menu = MakeContextMenu(mapFromGlobal(globalPos));
        if (QAction* chosen = menu->exec(globalPos))
            OnCommand(chosen->objectName().toInt());
    });
}

NvMemView::~NvMemView()
{
    win::KillTimer(Id(), kMemoryTimer);
}

void NvMemView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_Initialised)
        OnInitialUpdate();
}

void NvMemView::OnInitialUpdate()
{
    if (m_Initialised)
        return;
    m_Initialised = true;
    setWindowTitle(ToQString(ErrorText(kTextMemoryTitle)));
    BuildColumns();
    FillTable();
}

void NvMemView::BuildColumns()
{
    const MemoryLayout layout = m_Presenter->Layout();
    m_Columns = MemoryColumnCount(layout);
    m_Table->setColumnCount(m_Columns);
    QStringList headers;
    for (int c = 0; c < m_Columns; ++c)
        headers << QString();
    m_Table->setHorizontalHeaderLabels(headers);
    m_Table->horizontalHeader()->hide();
    const QFontMetrics metrics(m_Table->font());
    const auto width = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
    for (int c = 0; c < m_Columns; ++c) {
        int w = width("  MMMMMMMM  ");
        if (c > 0 && layout == MemoryLayout::Words)
            w = width("  MMMM  ");
        else if (c > 0 && layout == MemoryLayout::Bytes)
            w = c <= 8 ? width("  MM  ") : width(" M ");
        m_Table->setColumnWidth(c, w);
    }
    int total = 0;
    for (int c = 0; c < m_Columns; ++c)
        total += m_Table->columnWidth(c);
    m_Table->setMinimumWidth(total + 2 * m_Table->frameWidth() + m_Table->verticalScrollBar()->sizeHint().width());
    m_Table->setMinimumHeight(kShownRows * m_Table->verticalHeader()->defaultSectionSize() + 2 * m_Table->frameWidth());
    // The frame grows to show a wider layout whole.
    QWidget::layout()->activate();
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->resize(frame->size().expandedTo(frame->sizeHint()));
}

void NvMemView::FillTable()
{
    const auto rows = m_Presenter->Table();
    if (MemoryColumnCount(m_Presenter->Layout()) != m_Columns)
        BuildColumns();
    m_Table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < m_Columns; ++c) {
            const QString text = c < static_cast<int>(rows[static_cast<size_t>(r)].size())
                                     ? ToQString(rows[static_cast<size_t>(r)][static_cast<size_t>(c)])
                                     : QString();
            QTableWidgetItem* item = m_Table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_Table->setItem(r, c, item);
            }
            if (item->text() != text)
                item->setText(text);
        }
    m_Table->SetEditLimit(m_Presenter->EditLimit());
    m_Table->viewport()->update();
}

void NvMemView::OnCellCommitted(int row, int column)
{
    const QTableWidgetItem* item = m_Table->item(row, column);
    const std::string text = item ? win::qt::FromQString(item->text()) : std::string();
    const bool connected = NvTarvikInfo::GetConnectionStatus() == 1;
    if (row == 0 && column == 0) {
        m_Presenter->EditAddressCell(text, connected);
        return;
    }
    if (column == 0)
        return;
    m_Presenter->EditCell(row, column, text, connected, NvTarvikInfo::GetAccessLevel(m_Drive));
}

void NvMemView::GoToSymbol(bool firstList)
{
    const NvMicroAddressList* list =
        firstList ? NvTarvikInfo::GetFirmwareSymbols(m_Drive) : NvTarvikInfo::GetBootSymbols(m_Drive);
    std::vector<std::string> names;
    if (list)
        list->GetNames(names);
    const std::optional<int> chosen =
        CurrentShellDialogs().ChooseFromList(this, firstList ? "Dsp" : "165", names, -1);
    if (!chosen || !list || *chosen < 0 || *chosen >= list->GetCount())
        return;
    m_Presenter->GoToSymbol(names[static_cast<size_t>(*chosen)], static_cast<uint32_t>(list->GetAddress(*chosen)));
}

void NvMemView::OnCommand(int id)
{
    switch (id) {
    case kCommandMemoryBytes:
        m_Presenter->SetLayout(MemoryLayout::Bytes);
        break;
    case kCommandMemoryWords:
        m_Presenter->SetLayout(MemoryLayout::Words);
        break;
    case kCommandMemoryLongs:
        m_Presenter->SetLayout(MemoryLayout::Longs);
        break;
    case kCommandMemoryDataFormat:
        m_Presenter->ToggleDataFormat();
        break;
    case kCommandMemoryAddressFormat:
        m_Presenter->ToggleAddressFormat();
        break;
    case kCommandMemoryGoTo: {
        const std::optional<std::string> value = CurrentShellDialogs().InputValue(
            this, ErrorText(kTextMemoryGoTo), m_Presenter->TypedAddressStart(), false);
        if (value)
            m_Presenter->GoToTypedAddress(*value);
        break;
    }
    case kCommandMemoryFirstSymbols:
        GoToSymbol(true);
        break;
    case kCommandMemorySecondSymbols:
        GoToSymbol(false);
        break;
    default:
        break;
    }
}

std::unique_ptr<QMenu> NvMemView::MakeContextMenu(const QPoint& point)
{
    auto menu = std::make_unique<QMenu>(this);
    const QPoint inTable = m_Table->mapFrom(this, point);
    const bool addressSide = inTable.x() < m_Table->columnWidth(0) + m_Table->frameWidth();
    menu->setObjectName(QString::number(addressSide ? kMemoryAddressMenu : kMemoryDataMenu));
    struct Entry {
        int command;
        TextRef text;
        int checked;  // -1: no check mark
    };
    const MemoryLayout layout = m_Presenter->Layout();
    const std::vector<Entry> entries =
        addressSide ? std::vector<Entry>{{kCommandMemoryAddressFormat, kTextMemoryHex, m_Presenter->HexAddress()},
                                         {kCommandMemoryGoTo, kTextMemoryGoTo, -1},
                                         {kCommandMemoryFirstSymbols, kTextMemoryFirstSymbols, -1},
                                         {kCommandMemorySecondSymbols, kTextMemorySecondSymbols, -1}}
                    : std::vector<Entry>{{kCommandMemoryBytes, kTextMemoryBytes, layout == MemoryLayout::Bytes},
                                         {kCommandMemoryWords, kTextMemoryWords, layout == MemoryLayout::Words},
                                         {kCommandMemoryLongs, kTextMemoryLongs, layout == MemoryLayout::Longs},
                                         {kCommandMemoryDataFormat, kTextMemoryHex, m_Presenter->HexData()}};
    for (const Entry& entry : entries) {
        QAction* action = MakeCommandAction(entry.command, menu.get());
        action->setText(ToQString(ErrorText(entry.text)));
        action->setCheckable(entry.checked >= 0);
        action->setChecked(entry.checked == 1);
        menu->addAction(action);
    }
    return menu;
}

win::LRESULT NvMemView::OnMessage(uint32_t msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_TIMER && wParam == kMemoryTimer) {
        // While other drive I/O holds the line the tick waits for the next.
        if (!DriveIoRunner::IsRunning())
            m_Presenter->Tick();
        return 0;
    }
    if ((msg == win::WM_APPNOTIFY && wParam == static_cast<win::WPARAM>(ID_FILE_CLOSE)) || msg == win::WM_CLOSE) {
        CloseViewFrame(this);
        return 0;
    }
    return QtWindow::OnMessage(msg, wParam, lParam);
}
