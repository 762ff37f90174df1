#include "setup/model/CItemRegulador.h"

#include "platform/win/text.h"

#include <utility>

std::optional<uint16_t> ParseItemNumber(std::string_view digits)
{
    const std::string text = win::Trim(digits);
    if (text.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

CItemRegulador::CItemRegulador(uint16_t number, uint16_t accessLevel, uint16_t affectsParameters,
                               std::string idSercos, std::string name, std::string description,
                               std::string idCanopen, std::string idModbus, int32_t reserved1, int32_t reserved2,
                               int32_t reserved3)
    : m_Number(number),
      m_Flags(static_cast<uint16_t>((accessLevel & 0x3) | ((affectsParameters & 0x3) << 2))),
      m_Name(std::move(name)),
      m_Description(std::move(description)),
      m_IDSercos(std::move(idSercos)),
      m_IDCanopen(std::move(idCanopen)),
      m_IDModbus(std::move(idModbus)),
      m_Reserved{reserved1, reserved2, reserved3}
{
}
