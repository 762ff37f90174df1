#include "setup/core/NvTarvikInfo.h"
#include "setup/model/Helpers.h"

#include "platform/win/clock.h"
#include "platform/win/numbers.h"
#include "platform/win/paths.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CHardware.h"
#include "setup/model/CMensaje.h"
#include "setup/model/NvDriveInfo.h"

#include <atomic>
#include <ctime>

namespace {

constexpr const char* kPrintFile = "TMP\\PARS.TXT";

std::atomic<PrintService*> g_PrintService{nullptr};

NvDriveInfo* CurrentDrive()
{
    return g_Drives.GetAt(g_Drives.GetCurrentIndex());
}


std::string Decimal(uint32_t value)
{
    return win::FormatUnsigned(value);
}

}  // namespace

void NvTarvikInfo::SetPrintService(PrintService* service)
{
    g_PrintService = service;
}

PrintService* NvTarvikInfo::GetPrintService()
{
    return g_PrintService;
}

PrintResult NvTarvikInfo::PrintParameters()
{
    const std::string path = GetFullPath(kPrintFile);
    win::CreateParentFolders(path);
    win::TextWriter file;
    if (!file.Open(path))
        return PrintResult::FileNotWritten;
    file.Write("- " + LongDateTime() + " -\n\n");
    if (g_ConnStatus.load() == kConnected)
        WritePrintHeader(file);
    if (const NvDriveInfo* drive = CurrentDrive())
        drive->m_Groups.WriteParameterTable(file, drive->m_DriveKind, drive->IsAsynchronousMotor() ? 1 : 0, true);
    // A file cut short by a full disk is not printed as if it were whole.
    if (!file.Close())
        return PrintResult::FileNotWritten;

    PrintService* service = g_PrintService.load();
    if (!service)
        return PrintResult::NoPrintService;
    return service->PrintTextFile(path, GetText(kTextPrintTitle)) ? PrintResult::Printed : PrintResult::PrintFailed;
}

void NvTarvikInfo::WritePrintHeader(win::TextWriter& file)
{
    file.Write(win::Cp1252Upper("- " + GetText(kTextPrintTitle) + " -\n\n"));
    const NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return;
    const CHardware& hardware = drive->m_Hardware;
    // The numbers are CHardware::GetValue indices (0-8 HV1-HV9, 9 the tenth).
    const auto value = [&hardware](int index) { return hardware.GetValue(index); };
    const auto text = [&value](int table, int index) {
        return GetDriveText(table, static_cast<int>(value(index)));
    };

    WriteLabelLine(file, GetText(kTextPrintDrive), GetDriveText(10, drive->m_DriveKind) + " V" + Decimal(value(9)));
    WriteLabelLine(file, GetText(kTextPrintSoftwareVersion), drive->m_SoftwareVersion);
    WriteLabelLine(file, GetText(kTextPrintReference), hardware.GetReference());
    WriteLabelLine(file, GetText(kTextPrintMotorFeedback), text(7, 7));
    WriteLabelLine(file, GetText(kTextPrintSupply), text(2, 2));
    WriteLabelLine(file, GetText(kTextPrintFeedbackInput), text(3, 3));
    std::string directFeedback = text(4, 4);
    if (value(4) != 0)
        directFeedback += " V" + Decimal(value(5));
    WriteLabelLine(file, GetText(kTextPrintDirectFeedback), directFeedback);
    WriteLabelLine(file, GetText(kTextPrintPowerStage), text(1, 1));
    file.Write("\n");
}

std::string NvTarvikInfo::GetDriveText(int table, int index)
{
    const NvDriveInfo* drive = CurrentDrive();
    if (!drive)
        return {};
    const CGrupoMensajes* group = drive->m_DriveTexts.FindGroup(table);
    return group ? group->GetText(index) : std::string();
}

void NvTarvikInfo::WriteLabelLine(win::TextWriter& file, const std::string& label, const std::string& value)
{
    const size_t colon = label.find(':');
    if (colon == std::string::npos)
        file.Write(label + " = " + value + "\n");
    else
        file.Write(label.substr(0, colon) + "= " + value + "\n");
}
