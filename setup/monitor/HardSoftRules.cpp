#include "setup/monitor/HardSoftRules.h"

std::string BuildReference(const std::string& softwareVersion, const std::string& hardwareReference, int driveKind,
                           uint32_t hv9, uint32_t hv1)
{
    if (softwareVersion.compare("V03.03") >= 0)
        return hardwareReference;
    const bool spindle = driveKind == 2;
    std::string prefix;
    std::string mark;
    switch (hv1) {
    case 50:
    case 75:
        mark = "2.";
        break;
    case 100:
    case 150:
        mark = "3.";
        break;
    case 200:
    case 300:
        mark = "4.";
        break;
    default:
        mark = "1.";
        break;
    }
    if (hv1 == 100 || hv1 == 150 || hv1 == 200 || hv1 == 300)
        prefix = spindle ? "MRK " : "KEL";
    else if (spindle)
        prefix = hv9 == 0 ? "MRK " : "GAW";
    else
        prefix = hv9 == 0 ? "KEL " : "FEP";
    return prefix + mark + std::to_string(hv1);
}

HardSoftFields BuildHardSoftFields(const HardSoftFacts& facts)
{
    auto text = [&](int group, int valueIndex) {
        return facts.hardwareText ? facts.hardwareText(group, facts.hv[valueIndex - 1]) : std::string();
    };
    HardSoftFields fields;
    fields.pld = facts.dp142 ? *facts.dp142 : "DP142";
    fields.version = facts.softwareVersion;
    fields.reference =
        BuildReference(facts.softwareVersion, facts.hardwareReference, facts.driveKind, facts.hv[8], facts.hv[0]);
    fields.hv8Text = text(7, 8);
    fields.hv3Text = text(2, 3);
    fields.hv4Text = text(3, 4);
    fields.power = text(4, 5);
    if (facts.hv[4] != 0)
        fields.power += " " + text(5, 6);
    fields.hv2Text = text(1, 2);
    fields.motor = facts.mp1 ? *facts.mp1 : facts.noMotorText;
    return fields;
}
