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

uint16_t ItemRecordMotorKind(const ItemRecord& record, uint16_t otherwise)
{
    if (record.Asinc == 1 && record.Sinc == 1)
        return 2;
    if (record.Asinc == 1 && record.Sinc == 0)
        return 1;
    if (record.Asinc == 0 && record.Sinc == 1)
        return 0;
    return otherwise;
}

DataFields ItemRecordFields(const ItemRecord& record, uint16_t number, uint16_t otherMotorKind)
{
    DataFields fields;
    fields.number = number;
    ItemRecordAccess(record, fields.accessLevel, fields.accessMode);
    fields.motorKind = ItemRecordMotorKind(record, otherMotorKind);
    fields.driveKindMask = ItemRecordDriveKindMask(record);
    fields.affectsParameters = static_cast<uint16_t>(record.AfectaParametros & 0x3);
    fields.visible = static_cast<uint16_t>(record.Vis & 0x1);
    fields.length = ItemRecordLength(record);
    fields.hasEnumeratedValues = record.EnumValidValues_Number > 0;
    fields.idSercos = record.IDSercos;
    fields.idModbus = record.IDModbus;
    fields.idCanopen = record.IDCanopen;
    return fields;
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
