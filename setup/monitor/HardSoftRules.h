#pragma once
// The identification dialog (dialog 212): what its value fields show, all
// taken from the drive record once when it opens.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The commercial reference. From software version "V03.03" on (compared as
// text) it is the drive's hardware reference as it stands; below, it is
// composed of a prefix by kind (2 spindle, else axis) and HV9, a size mark
// by HV1, and HV1.
std::string BuildReference(const std::string& softwareVersion, const std::string& hardwareReference, int driveKind,
                           uint32_t hv9, uint32_t hv1);

struct HardSoftFacts {
    std::optional<std::string> dp142;  // DP142's value of set 0, when the drive has it
    std::string softwareVersion;
    std::string hardwareReference;
    int driveKind = 1;
    uint32_t hv[9] = {};  // HV1..HV9
    // The text of id in group of the hardware catalogue; "" when missing.
    std::function<std::string(int group, uint32_t id)> hardwareText;
    std::optional<std::string> mp1;  // MP1's value last read, when the drive has it
    std::string noMotorText;         // shown without MP1
};

struct HardSoftFields {
    std::string pld;        // 1139
    std::string version;    // 1140
    std::string reference;  // 1141
    std::string hv8Text;    // 1147
    std::string hv3Text;    // 1143
    std::string hv4Text;    // 1144
    std::string power;      // 1145: HV5's text, and HV6's when HV5 is not 0
    std::string hv2Text;    // 1146
    std::string motor;      // 1148
};

HardSoftFields BuildHardSoftFields(const HardSoftFacts& facts);
