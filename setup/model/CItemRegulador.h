#pragma once
// What every descriptor item has (parameter, variable, command): its number,
// the access level a user needs, the affects-parameters value, its texts and
// its identifiers in the three field buses. Texts are Windows-1252 bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The number part of a mnemonic ("159" of PP159): the whole text must be
// decimal digits (blanks around allowed, no sign) with a value 0-65535.
// Anything else names no item, so that "PPx" or PP70000 never alias another.
std::optional<uint16_t> ParseItemNumber(std::string_view digits);

class CItemRegulador {
public:
    CItemRegulador() = default;
    // accessLevel and affectsParameters keep their low 2 bits.
    CItemRegulador(uint16_t number, uint16_t accessLevel, uint16_t affectsParameters, std::string idSercos,
                   std::string name, std::string description, std::string idCanopen, std::string idModbus,
                   int32_t reserved1 = 0, int32_t reserved2 = 0, int32_t reserved3 = 0);
    virtual ~CItemRegulador() = default;

    CItemRegulador(const CItemRegulador&) = default;
    CItemRegulador& operator=(const CItemRegulador&) = default;

    uint16_t GetNumber() const { return m_Number; }
    int GetAccessLevel() const { return m_Flags & 0x3; }
    int GetAffectsParameters() const { return (m_Flags >> 2) & 0x3; }

    std::string GetName() const { return m_Name; }
    std::string GetDescription() const { return m_Description; }
    void SetName(const std::string& name) { m_Name = name; }
    void SetDescription(const std::string& description) { m_Description = description; }

    std::string GetIDSercos() const { return m_IDSercos; }
    std::string GetIDCanopen() const { return m_IDCanopen; }
    std::string GetIDModbus() const { return m_IDModbus; }

private:
    uint16_t m_Number = 0;
    uint16_t m_Flags = 3 << 2;  // access level 0, affects-parameters 3
    std::string m_Name;
    std::string m_Description;
    std::string m_IDSercos;
    std::string m_IDCanopen;
    std::string m_IDModbus;
    int32_t m_Reserved[3] = {0, 0, 0};
};
