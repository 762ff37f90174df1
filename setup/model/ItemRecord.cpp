#include "setup/model/ItemRecord.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/CItemRegulador.h"

#include <algorithm>

std::optional<uint16_t> ItemRecordNumber(const ItemRecord& record)
{
    if (record.Mnemonic.size() < 3)
        return std::nullopt;
    return ParseItemNumber(std::string_view(record.Mnemonic).substr(2));
}

uint16_t ItemRecordLength(const ItemRecord& record)
{
    const std::string& text = record.Length;
    if (text.empty() || (text[0] != 'F' && text[0] != 'V'))
        return 0;
    // As "F%d": blanks, an optional sign, then at least one digit.
    size_t pos = 1;
    while (pos < text.size() && win::IsBlank(text[pos]))
        ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
        return 0;
    return static_cast<uint16_t>(win::LeadingInt(std::string_view(text).substr(1)));
}

void ItemRecordAccess(const ItemRecord& record, uint16_t& level, uint16_t& mode)
{
    const bool canWrite = record.WriteAccessLevel >= 0;
    const bool canRead = record.ReadAccessLevel >= 0;
    level = 0;
    mode = 0;
    if (canWrite) {
        level = static_cast<uint16_t>(record.WriteAccessLevel & 0x3);
        mode = canRead ? 2 : 1;
    } else if (canRead) {
        level = static_cast<uint16_t>(record.ReadAccessLevel & 0x3);
    }
}

int32_t ItemRecordDriveKindMask(const ItemRecord& record)
{
    return (record.Eje == 1 ? 1 : 0) | (record.Cabezal == 1 ? 2 : 0);
}

int32_t ItemRecordScale(const ItemRecord& record)
{
    int32_t power = 1;
    for (int i = std::clamp(record.NDec, 0, 9); i > 0; --i)
        power *= 10;
    return -power;
}
