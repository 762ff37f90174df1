#include "setup/motion/table/TableCoreServices.h"

#include "platform/win/messagebox.h"
#include "platform/win/numbers.h"
#include "setup/core/LanguageLibrary.h"
#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"
#include "setup/model/Helpers.h"
#include "setup/model/NvDriveInfo.h"

namespace {

constexpr uint16_t kBitFieldType = 2;

std::optional<int32_t> ParameterNumber(int drive, const std::string& mnemonic)
{
    const std::optional<std::string> text = TableParameterText(drive, mnemonic);
    return text ? win::ParseInt(*text) : std::nullopt;
}

}  // namespace

TableDriveFacts TableDriveFactsOf(int drive)
{
    TableDriveFacts facts;
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    if (!record)
        return facts;
    facts.connectionStatus = record->m_ConnStatus;
    facts.protocol = record->m_CommProtocol;
    facts.family = record->m_Family;
    facts.versionNumber = VersionToNumber(record->m_SoftwareVersion);
    facts.pp76Level2 = record->IsPP76Level2();
    return facts;
}

std::optional<std::string> TableParameterText(int drive, const std::string& mnemonic)
{
    std::string text;
    if (NvTarvikInfo::GetParameterText(drive, text, mnemonic, 0) != 1)
        return std::nullopt;
    return text;
}

PanelRuleInput PanelRuleInputOf(int drive)
{
    PanelRuleInput input;
    const CGroupList* groups = NvTarvikInfo::GetGroups(drive);
    input.hasGroups = groups && !groups->IsEmpty();
    if (!input.hasGroups)
        return input;
    if (const CParametro* lp48 = groups->FindItem("LP48")) {
        input.hasRuleWord = true;
        const std::string text = lp48->GetValueText(true, 0);
        if (lp48->GetDataType() == kBitFieldType)
            input.ruleWord = TextToInt(text, 2);
        else
            input.ruleWord = win::ParseInt(text);
    }
    input.ip14 = ParameterNumber(drive, "IP14").value_or(0);
    input.ap1 = ParameterNumber(drive, "AP1").value_or(0);
    return input;
}

TableEditorServices TableEditorServicesFor(int drive, win::WindowId view)
{
    TableEditorServices services;
    services.table = [drive]() -> NvTableInfo* {
        NvDriveInfo* record = g_Drives.GetAt(drive);
        return record ? &record->m_Table : nullptr;
    };
    services.facts = [drive] { return TableDriveFactsOf(drive); };
    services.parameterText = [drive](const std::string& mnemonic) { return TableParameterText(drive, mnemonic); };
    services.readTable = [drive](NvTableInfo& table) { return NvTarvikInfo::ReadPositionTable(drive, table); };
    services.writeTable = [drive](NvTableInfo& table, std::vector<int>* unsent) {
        return NvTarvikInfo::WritePositionTable(drive, table, unsent);
    };
    services.writeRows = [drive](const std::vector<int>& rows, NvTableInfo& table) {
        return NvTarvikInfo::WritePositionRows(drive, rows, table);
    };
    services.messageBox = [view](const std::string& text, const std::string& caption, uint32_t flags) {
        win::MessageBox(view, text, caption, flags);
    };
    services.string = [](int id) { return LoadResourceString(id); };
    return services;
}

TableMonitorServices TableMonitorServicesFor(int drive, win::WindowId view)
{
    TableMonitorServices services;
    services.readVar = [drive](const std::string& name, std::string& value) {
        return NvTarvikInfo::ReadVar(drive, name, value, true);
    };
    services.writeVar = [drive](const std::string& name, const std::string& value) {
        return NvTarvikInfo::WriteVar(drive, name, value, true);
    };
    services.runCommand = [](const std::string& command) { return NvTarvikInfo::RunCommand(command); };
    services.wait = [](uint32_t ms) { NvTarvikInfo::WaitPumping(ms); };
    services.timer = [view](bool run) {
        if (run)
            win::SetTimer(view, kMonitorTimerId, kMonitorTickMs);
        else
            win::KillTimer(view, kMonitorTimerId);
    };
    return services;
}
