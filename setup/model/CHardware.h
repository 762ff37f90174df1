#pragma once
// The connected drive's hardware data: its hardware reference text, a second
// information text, and ten values decoded from the reference (HV1 to HV9 at
// index 0-8 and a tenth value at index 9).
//
// A reference is a family prefix and fields separated by '-':
//   KEL, MRK, HOP           HV9 = 0      FEP, GAW, WUN     HV9 = 1
//   HOP, WUN:  field 1 S/R/other -> HV8, HV4; field 3 A1/D1/D2 -> HV5, HV6;
//              field 4's first digit -> HV2
//   the rest:  field 1 S0/SI/S/A/other -> HV8, HV5, HV6; field 2's first
//              digit -> HV2
// HV3 = 1 and HV4 as listed for every known prefix; HV1 and HV7 are never
// decoded. Any other prefix decodes nothing.
#include <array>
#include <cstdint>
#include <string>

class CHardware {
public:
    static constexpr int kValueCount = 10;
    static constexpr int kNamedValueCount = 9;

    CHardware() { Reset(); }
    virtual ~CHardware() = default;

    // HV1 to HV9 become 0 and the tenth value 2.
    void Reset();
    // Index 0-9; 0 for any other index.
    uint32_t GetValue(int index) const;
    // "HV1" to "HV9" for index 0-8, empty for any other.
    std::string GetName(int index) const;

    // Stores the reference and decodes it. Every value starts from Reset
    // first, so nothing of a previous drive's reference survives.
    void SetReference(const std::string& reference);
    std::string GetReference() const { return m_Reference; }
    void SetInfoText(const std::string& text) { m_InfoText = text; }
    std::string GetInfoText() const { return m_InfoText; }

    // From HV1: mode 1 (asynchronous motor) HV1 * 5, any other HV1 / 0.18384769.
    float GetRatedCurrent(int mode) const;

private:
    void Decode(const std::string& reference);

    std::array<uint32_t, kValueCount> m_Values{};
    std::string m_Reference;
    std::string m_InfoText;
};
