#pragma once
// One item record of the Drive Items Definition File, as its reader hands it
// to the model's factories. Member names are the file's keys.
#include "setup/model/CData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ItemRecord {
    std::string Mnemonic;         // "PP159": group letter, kind letter, number
    std::string IDSercos;
    std::string IDModbus;
    std::string IDCanopen;
    int32_t Vis = 0;              // bit 0: visible
    int32_t WriteAccessLevel = -1;  // -1: no write access
    int32_t ReadAccessLevel = -1;   // -1: no read access
    int32_t NDec = 0;             // decimals: scale -10^NDec
    std::string Units;
    int32_t DataType = 0;         // 0 numeric, 1 text, 2 bits, 3 text holding an IDN
    int32_t Signed = 0;
    std::string Length;           // "F4" or "V4": bytes
    // Raw limits. 64 bits, so an unsigned limit above 2^31-1 survives.
    int64_t MaxValue = 0;
    int64_t MinValue = 0;
    int32_t DefaultValue = 0;     // not used by the model
    int32_t Set = 0;              // non-zero: 8 parameter sets
    int32_t Asinc = 0;
    int32_t Sinc = 0;
    int32_t Eje = 0;              // axis drives
    int32_t Cabezal = 0;          // spindle drives
    int32_t AfectaParametros = 0;
    int32_t SeGuardaEnPar = 0;    // saved in the parameter table
    int32_t ValidationPhase = 0;  // not used by the model
    int32_t EnumValidValues_Number = 0;
    std::vector<std::string> ValidValues;  // listed values (raw, unscaled)
    std::vector<std::string> ValueTexts;   // one text per listed value
    std::vector<std::string> BitTexts;     // one name per bit, bit 0 first
    std::string Name;
    std::string HelpText;
};

// Readings of a record shared by the parameter and variable factories.

// The Mnemonic from its third character: empty unless that is a number 0-65535.
std::optional<uint16_t> ItemRecordNumber(const ItemRecord& record);
// The bytes of a Length text "F<n>" or "V<n>"; 0 for anything else.
uint16_t ItemRecordLength(const ItemRecord& record);
// Level and mode from the read and write levels (negative: none): neither
// gives level 0 read-only, read only that level read-only, write only that
// level write-only, both the write level read-write.
void ItemRecordAccess(const ItemRecord& record, uint16_t& level, uint16_t& mode);
// The motor kind from Asinc and Sinc: both 1 give 2 (both kinds), Asinc 1
// alone 1 (asynchronous), Sinc 1 alone 0 (synchronous). Any other pair gives
// otherwise: 0 for a parameter, 2 for a variable (both kinds).
uint16_t ItemRecordMotorKind(const ItemRecord& record, uint16_t otherwise);
// The fields both factories read alike: number, access, motor kind (with
// otherMotorKind as above), drive kinds, affects-parameters, visible,
// length, listed-values flag and the bus identifiers.
DataFields ItemRecordFields(const ItemRecord& record, uint16_t number, uint16_t otherMotorKind);
// 1 for Eje, plus 2 for Cabezal; 0 when neither is 1.
int32_t ItemRecordDriveKindMask(const ItemRecord& record);
// -10^NDec, NDec held to 0..9 so the power fits 32 bits.
int32_t ItemRecordScale(const ItemRecord& record);
