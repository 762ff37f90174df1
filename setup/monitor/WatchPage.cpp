#include "setup/monitor/WatchPage.h"

#include "setup/model/CComando.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CVariable.h"
#include "setup/monitor/BlockDecoders.h"
#include "setup/monitor/MonitorTexts.h"
#include "setup/monitor/WatchSheetModel.h"
#include "setup/monitor/WatchWrites.h"

#include <utility>

namespace {

// Memory writes from the watch need this access level.
constexpr int kMemoryWriteLevel = 2;

}  // namespace

WatchPresenter::WatchPresenter(WatchSheetModel& sheet, WatchDriveAccess& drive, WatchEffects& effects)
    : m_Sheet(sheet), m_Drive(drive), m_Effects(effects)
{
}

bool WatchPresenter::StartVisible() const
{
    return m_Sheet.Entries().Count() > 0;
}

int WatchPresenter::ShownRows() const
{
    return m_Sheet.Entries().Count();
}

const CMonitorItem& WatchPresenter::RowRecord(int position) const
{
    static const CMonitorItem none;
    if (position < 0 || position >= kMaxWatchEntries)
        return none;
    return m_Rows[static_cast<size_t>(position)];
}

std::string WatchPresenter::LineCheckText() const
{
    return m_LineCheck ? kLineCheckEnd : kLineCheckStart;
}

// ---- Activation ------------------------------------------------------------------------

void WatchPresenter::OnSetActive()
{
    m_Marks.fill(false);
    m_McTable.RemoveAll();
    m_PlcTable.RemoveAll();
    m_Rows.fill(CMonitorItem());
    m_LineCheck = false;
    m_FailedAxes.clear();
    const int count = m_Sheet.Entries().Count();
    for (int i = 0; i < kMaxWatchEntries; ++i) {
        m_View[static_cast<size_t>(i)] = WatchRow();
        m_View[static_cast<size_t>(i)].shown = i < count;
    }
    FillResources();
    FillRows();
}

void WatchPresenter::OnKillActive()
{
    OnStartStop(false);
    for (int axis : m_OpenAxes)
        m_Drive.CloseAxis(axis);
    m_OpenAxes.clear();
}

void WatchPresenter::FillResources()
{
    const WatchDriveFacts& facts = m_Sheet.Facts();
    for (const CMonitorClass& entry : m_Sheet.Entries().Entries()) {
        CMonitorRes resource;
        if (entry.m_Kind == kMcEntry) {
            const McPageModel* page = m_Sheet.McPage();
            const int line = page ? page->SourceLine(entry.m_Position) : -1;
            if (line >= 0)
                resource.Parse(facts.mcOptionText, kMcOptionRecordId, line + 1);
            m_McTable.Add(resource);
        } else if (entry.m_Kind == kPlcEntry) {
            const PlcPageModel* page = m_Sheet.PlcPage();
            const int line = page ? page->SourceLine(entry.m_Position) : -1;
            if (std::optional<std::pair<int, int>> at = page ? page->Counts().KindOfLine(line) : std::nullopt)
                resource.Parse(facts.plcOptionText, at->first, at->second);
            m_PlcTable.Add(resource);
        }
    }
    m_McTable.BuildRequests();
    m_PlcTable.BuildRequests();
}

void WatchPresenter::FillRows()
{
    const WatchDriveFacts& facts = m_Sheet.Facts();
    const DrivePageModel& drivePage = m_Sheet.DrivePage();
    for (int r = 0; r < m_Sheet.Entries().Count(); ++r) {
        const CMonitorClass& entry = *m_Sheet.Entries().At(r);
        WatchRow& row = m_View[static_cast<size_t>(r)];
        const int p = entry.m_Position;
        if (entry.m_Kind == kDriveItemEntry) {
            const int axis = entry.m_Axis == 0 ? 1 : entry.m_Axis;
            if (axis != facts.drive + 1 && !m_OpenAxes.contains(axis) && !m_FailedAxes.contains(axis)) {
                if (m_Drive.OpenAxis(facts.drive, axis) == 0)
                    m_OpenAxes.insert(axis);
                else
                    m_FailedAxes.insert(axis);
            }
            if (p < 0 || p >= drivePage.ChosenCount()) {
                ShowUnavailable(r);
                continue;
            }
            const ListLine& line = drivePage.Chosen()[static_cast<size_t>(p)];
            const std::string mnemonic = LineMnemonic(line.text);
            row.label = line.text;
            CItemRegulador* item = nullptr;
            if (line.data != kLineTypedName) {
                item = FindLineItem(facts, mnemonic, line.data);
                if (!item) {
                    // Unknown to the drive's descriptor: shown, never read.
                    row.label += " :";
                    ShowUnavailable(r);
                    continue;
                }
            }
            m_Rows[static_cast<size_t>(p)].Set(mnemonic, item, line.data, axis);
            if (const auto* variable = dynamic_cast<const CVariable*>(item); variable && !variable->IsDataType(1)) {
                const std::string units = variable->GetUnitsText(facts.pp76Text);
                if (!units.empty())
                    row.label += " (" + units + ")";
            }
            row.label += " :";
            row.readable = !mnemonic.empty() && !m_FailedAxes.contains(axis);
            if (!row.readable)
                ShowUnavailable(r);
        } else {
            const bool mc = entry.m_Kind == kMcEntry;
            const ResourcePage* page = mc ? static_cast<const ResourcePage*>(m_Sheet.McPage())
                                          : static_cast<const ResourcePage*>(m_Sheet.PlcPage());
            const std::string text = page && p < page->ChosenCount() ? page->Chosen()[static_cast<size_t>(p)].text : "";
            row.label = text + (mc ? " (Mc):" : " (Plc):");
            row.readable = (mc ? m_McTable.BlockOf(p) : m_PlcTable.BlockOf(p)) >= 0;
            if (!row.readable)
                ShowUnavailable(r);
        }
    }
}

void WatchPresenter::ShowUnavailable(int row)
{
    WatchRow& view = m_View[static_cast<size_t>(row)];
    view.readable = false;
    view.value = MonitorText(kTextUnavailable);
}

void WatchPresenter::RebindRows()
{
    const WatchDriveFacts& facts = m_Sheet.Facts();
    for (CMonitorItem& record : m_Rows) {
        if (record.GetMnemonic().empty() || record.GetKind() == kLineTypedName)
            continue;
        record.Set(record.GetMnemonic(), FindLineItem(facts, record.GetMnemonic(), record.GetKind()), record.GetKind(),
                   record.GetAxis());
    }
    for (int r = 0; r < m_Sheet.Entries().Count(); ++r) {
        const CMonitorClass& entry = *m_Sheet.Entries().At(r);
        if (entry.m_Kind != kDriveItemEntry || !m_View[static_cast<size_t>(r)].readable)
            continue;
        if (!m_Rows[static_cast<size_t>(entry.m_Position)].GetItem() &&
            m_Rows[static_cast<size_t>(entry.m_Position)].GetKind() != kLineTypedName) {
            EndEdit(r);
            ShowUnavailable(r);
        }
    }
}

// ---- The watch ---------------------------------------------------------------------------------

void WatchPresenter::OnStartStop(bool checked)
{
    m_Running = checked;
    m_Cursor = -1;
    if (m_Running && m_Sheet.Entries().Count() > 0) {
        m_TimerActive = true;
        if (m_Effects.startTimer)
            m_Effects.startTimer(kWatchPeriodMs);
    } else {
        m_TimerActive = false;
        if (m_Effects.killTimer)
            m_Effects.killTimer();
    }
}

void WatchPresenter::Fail()
{
    m_Running = false;
    m_TimerActive = false;
    if (m_Effects.killTimer)
        m_Effects.killTimer();
}

bool WatchPresenter::CanRead(int row) const
{
    const CMonitorClass* entry = m_Sheet.Entries().At(row);
    return entry && entry->m_Refresh != 0 && !m_Marks[static_cast<size_t>(row)] &&
           m_View[static_cast<size_t>(row)].readable;
}

void WatchPresenter::OnTimer()
{
    if (m_InTimer || !m_Running || !m_TimerActive)
        return;
    m_InTimer = true;
    const WatchList& entries = m_Sheet.Entries();
    const int count = entries.Count();
    if (count == 1 && entries.At(0)->m_Refresh == 0) {
        m_InTimer = false;
        return;
    }
    // Bounded: rows in edit mode and rows that cannot be read are passed
    // over, so a cycle may find none to read.
    int found = -1;
    ++m_Cursor;
    for (int step = 0; step <= 2 * count + 1; ++step) {
        if (m_Cursor >= count) {
            m_Marks.fill(false);
            m_Cursor = 0;
        }
        if (count > 0 && CanRead(m_Cursor)) {
            found = m_Cursor;
            break;
        }
        ++m_Cursor;
    }
    if (found >= 0)
        RefreshEntry(found);
    m_InTimer = false;
}

void WatchPresenter::RefreshEntry(int row)
{
    const CMonitorClass entry = *m_Sheet.Entries().At(row);
    const WatchDriveFacts& facts = m_Sheet.Facts();
    if (entry.m_Kind == kDriveItemEntry) {
        const CMonitorItem& record = m_Rows[static_cast<size_t>(entry.m_Position)];
        std::string value;
        if (m_Drive.ReadVar(record.GetAxis() - 1, record.GetMnemonic(), value, true) != 0) {
            Fail();
            return;
        }
        WatchRow& view = m_View[static_cast<size_t>(row)];
        if (!view.editing)
            view.value = IsDoubleSlotName(record.GetMnemonic()) ? DoubleSlotText(value) : record.FormatValue(value);
        m_Marks[static_cast<size_t>(row)] = true;
        return;
    }
    const bool mc = entry.m_Kind == kMcEntry;
    std::string request;
    if ((mc ? m_McTable.GetRequest(request, entry.m_Position) : m_PlcTable.GetRequest(request, entry.m_Position)) == 0)
        return;
    std::string answer;
    if (m_Drive.ReadMemory(facts.drive, request, answer) != 0) {
        Fail();
        return;
    }
    const std::vector<BlockValue> values = mc ? ShowMcBlock(m_McTable, entry.m_Position, answer)
                                              : ShowPlcBlock(m_PlcTable, entry.m_Position, answer);
    for (const BlockValue& value : values) {
        const int r = m_Sheet.Entries().IndexOf(entry.m_Kind, value.resource);
        if (r < 0)
            continue;
        WatchRow& view = m_View[static_cast<size_t>(r)];
        if (!view.editing)
            view.value = value.text;
        m_Marks[static_cast<size_t>(r)] = true;
    }
}

// ---- Editing -----------------------------------------------------------------------------------

bool WatchPresenter::IsEditing(int row) const
{
    return row >= 0 && row < kMaxWatchEntries && m_View[static_cast<size_t>(row)].editing;
}

void WatchPresenter::BeginEdit(int row)
{
    const CMonitorClass* entry = m_Sheet.Entries().At(row);
    if (!entry || !m_View[static_cast<size_t>(row)].readable)
        return;
    const int level = m_Sheet.Facts().accessLevel;
    bool editable = false;
    if (entry->m_Kind == kDriveItemEntry) {
        const CMonitorItem& record = m_Rows[static_cast<size_t>(entry->m_Position)];
        const auto* variable = dynamic_cast<const CVariable*>(record.GetItem());
        editable = (variable && variable->IsWritable()) || (!record.GetItem() && record.GetKind() == kLineTypedName);
    } else if (entry->m_Kind == kMcEntry) {
        editable = level >= kMemoryWriteLevel && m_McTable.GetAt(entry->m_Position).IsFound();
    } else {
        editable = level >= kMemoryWriteLevel && IsWritablePlcType(m_PlcTable.GetAt(entry->m_Position));
    }
    if (!editable)
        return;
    m_Sheet.Entries().SetRefresh(row, false);
    m_View[static_cast<size_t>(row)].editing = true;
}

void WatchPresenter::EndEdit(int row)
{
    if (row < 0 || row >= m_Sheet.Entries().Count())
        return;
    m_Sheet.Entries().SetRefresh(row, true);
    m_View[static_cast<size_t>(row)].editing = false;
}

void WatchPresenter::Refused(int row)
{
    EndEdit(row);
    if (m_Effects.box)
        m_Effects.box(MonitorString(kStringWatchValueRefused), MonitorText(kTextWatchCaption), WatchBoxIcon::Error);
}

void WatchPresenter::WriteEntry(int row, const std::string& text)
{
    const CMonitorClass* found = m_Sheet.Entries().At(row);
    if (!found)
        return;
    const CMonitorClass entry = *found;
    if (!IsEditing(row)) {
        BeginEdit(row);
        return;
    }
    const WatchDriveFacts& facts = m_Sheet.Facts();
    WatchWritePlan plan;
    if (entry.m_Kind == kDriveItemEntry) {
        const CMonitorItem& record = m_Rows[static_cast<size_t>(entry.m_Position)];
        if (const auto* variable = dynamic_cast<const CVariable*>(record.GetItem()))
            plan = PlanVariableWrite(*variable, text);
        else if (record.GetKind() == kLineTypedName)
            plan = PlanTypedNameWrite(record.GetMnemonic(), text);
        if (plan.refused) {
            Refused(row);
            return;
        }
        if (plan.nameValue)
            m_Drive.WriteVar(record.GetAxis() - 1, record.GetMnemonic(), *plan.nameValue, true);
        EndEdit(row);
        return;
    }
    if (facts.accessLevel < kMemoryWriteLevel) {
        EndEdit(row);
        return;
    }
    const CMonitorRes resource =
        entry.m_Kind == kMcEntry ? m_McTable.GetAt(entry.m_Position) : m_PlcTable.GetAt(entry.m_Position);
    plan = entry.m_Kind == kMcEntry ? PlanMcWrite(resource, text) : PlanPlcWrite(resource, text);
    if (plan.refused) {
        Refused(row);
        return;
    }
    if (plan.bit) {
        std::string answer;
        if (m_Drive.ReadMemory(facts.drive, resource.GetSingleReadRequest(), answer) != 0) {
            EndEdit(row);
            return;
        }
        plan.memory = PlcBitWrite(resource, answer, *plan.bit);
        if (!plan.memory) {
            EndEdit(row);
            if (m_Effects.box)
                m_Effects.box(MonitorText(kTextBitWordUnread), MonitorText(kTextWatchCaption), WatchBoxIcon::Error);
            return;
        }
    }
    if (plan.memory)
        m_Drive.WriteChannel(facts.drive, plan.memory->width, plan.memory->address, plan.memory->value);
    EndEdit(row);
}

// ---- Files -----------------------------------------------------------------------------------------

void WatchPresenter::OnSaveWatchList()
{
    if (m_Running) {
        StopWatch();
        m_Sheet.SaveWatchList();
        StartWatch();
        return;
    }
    m_Sheet.SaveWatchList();
}

void WatchPresenter::OnLoadWatchList()
{
    const bool wasRunning = m_Running;
    if (wasRunning)
        OnStartStop(false);
    m_Sheet.LoadWatchList();
    OnStartStop(wasRunning);
}
