#include "setup/wizards/MotorSelectCore.h"

#include "setup/core/NvTarvikInfo.h"
#include "setup/model/CMotor.h"
#include "setup/model/DriveArray.h"
#include "setup/model/Helpers.h"

namespace setup {

int CoreMotorPageDrive::ConnectionStatus()
{
    return NvTarvikInfo::GetConnectionStatus();
}

bool CoreMotorPageDrive::HasItem(const std::string& mnemonic)
{
    return NvTarvikInfo::HasItem(drive_, mnemonic);
}

bool CoreMotorPageDrive::ReadVar(const std::string& mnemonic, std::string& value)
{
    return NvTarvikInfo::ReadVar(drive_, mnemonic, value, true) == 0;
}

bool CoreMotorPageDrive::ParameterText(const std::string& mnemonic, std::string& value)
{
    return NvTarvikInfo::GetParameterText(drive_, value, mnemonic, 0) != 0;
}

double CoreMotorPageDrive::RatedCurrent()
{
    return NvTarvikInfo::GetRatedCurrent(drive_);
}

MotorListFacts ReadMotorListFacts(int drive, MotorDialogKind dialog, int mode)
{
    MotorListFacts facts;
    facts.dialog = dialog;
    facts.mode = mode;
    facts.asynchronous = NvTarvikInfo::IsAsynchronousMotor(drive) == 1;
    facts.versionNumber = VersionToNumber(NvTarvikInfo::GetSoftwareVersion(drive));
    facts.rv7Text = NvTarvikInfo::GetHardwareInfoText(drive);
    const NvDriveInfo* record = g_Drives.GetAt(drive);
    facts.mcDrive = record && record->m_IsMcFamily;
    if (facts.rv7Text.empty()) {
        if (record && NeedsMotorFileRead(record->m_HasMotorFile, NvTarvikInfo::HasMotorsOfKind(drive) != 0))
            NvTarvikInfo::ReadMotorFile(drive);
        if (const CMotorList* motors = NvTarvikInfo::GetMotors(drive))
            facts.codes = CatalogueCodes(*motors, facts.asynchronous ? CMotorList::kAsynchronous : CMotorList::kSynchronous);
    }
    return facts;
}

MotorSpecialTexts CurrentMotorSpecialTexts()
{
    return {NvTarvikInfo::GetText(9, kMotorTextGroup), NvTarvikInfo::GetText(11, kMotorTextGroup),
            NvTarvikInfo::GetText(12, kMotorTextGroup), NvTarvikInfo::GetText(13, kMotorTextGroup)};
}

}  // namespace setup
