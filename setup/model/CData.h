#pragma once
// The description of an item's value (access, visibility, motor and drive
// kind, units, sign, length, listed values, scale, data type) and the one set
// of conversions between its raw 32-bit word, as the drive holds it, and its
// text, as the user reads and types it. No window converts raw values itself.
#include "setup/model/CItemRegulador.h"

#include <cstdint>
#include <optional>
#include <string>

// Listed values an item may hold. Counts come from descriptor lines, so a
// bound keeps a damaged count from asking for gigabytes.
constexpr int kMaxListedValues = 1024;

// True when a descriptor gives "NOSEN" for both limits (blanks around
// allowed): the item has no range.
bool IsNoRangePair(const std::string& minText, const std::string& maxText);

// True when the text, blanks removed at both ends, holds 1 to maxDigits
// characters, each the digit 0 or 1: an acceptable bit-field text.
bool IsBitFieldText(const std::string& text, int maxDigits);

// Every field of CItemRegulador and CData, for the constructors of the
// parameter and variable kinds. Two-bit values keep their low 2 bits and
// visible its low bit when an item is built from them.
struct DataFields {
    uint16_t number = 0;
    uint16_t motorKind = 2;       // 0 synchronous, 1 asynchronous, 2 both
    int32_t driveKindMask = 3;    // 1 axis, 2 spindle, 3 both (0 from items files: none given)
    uint16_t accessLevel = 0;
    uint16_t affectsParameters = 3;
    bool isSigned = false;
    uint16_t length = 0;          // bytes: 1, 2, any other value means 4
    bool hasEnumeratedValues = false;
    int32_t scale = 1;            // -10^decimals from the descriptors
    uint16_t visible = 0;
    uint16_t accessMode = 0;      // 0 read-only, 1 write-only, 2 read-write
    std::string idSercos;
    uint16_t dataType = 0;        // 0 numeric, 1 text, 2 bit field (3: two numbers, variables only)
    std::string name;
    std::string units;
    std::string description;
    bool isIdnValue = false;
    std::string idCanopen;
    std::string idModbus;
    // 'P' parameter, 'V' variable; 0 lets the kind choose its own letter.
    char kindLetter = 0;
};

class CData : public CItemRegulador {
public:
    CData() = default;
    explicit CData(const DataFields& fields);
    ~CData() override = default;

    CData(const CData&) = default;
    CData& operator=(const CData&) = default;

    // The kind letter of the item's mnemonic (P or V). Lookups and parameter
    // files match on letter and number, so PP7 and PV7 never stand for each other.
    char GetKindLetter() const { return m_KindLetter; }

    uint16_t GetDataType() const { return m_DataType; }
    bool IsDataType(uint16_t type) const { return m_DataType == type; }
    uint16_t GetLength() const { return m_Length; }
    // The raw value's size as the conversions read it: 1, 2 or 4 bytes.
    int GetSizeInBytes() const;
    bool IsSigned() const { return m_Signed; }
    bool HasEnumeratedValues() const { return m_HasEnumeratedValues; }
    bool IsIdnValue() const { return m_IdnValue; }
    int32_t GetScale() const { return m_Scale; }
    bool HasNoRange() const { return m_NoRange; }
    int32_t GetDriveKindMask() const { return m_DriveKindMask; }
    int GetMotorKind() const { return (m_ValueFlags >> 3) & 0x3; }
    int GetAccessMode() const { return m_ValueFlags & 0x3; }
    std::string GetUnits() const { return m_Units; }

    bool IsReadable() const;
    bool IsWritable() const;
    bool IsVisible() const { return (m_ValueFlags & 0x4) != 0; }
    // kind 0 synchronous, 1 asynchronous: true for the item's own kind and for "both".
    bool IsForMotorKind(int kind) const;
    // kind 1 axis, 2 spindle: true when the mask has that bit, and for a mask
    // of 0 (an items-file item that names neither), which is shown everywhere.
    bool IsForDriveKind(int kind) const;

    void SetUnits(const std::string& units) { m_Units = units; }

    // Shown value from raw (toShown) or raw from shown. A negative scale means
    // raw = shown * |scale|, a positive one shown = raw * scale, 0 no scaling.
    double ApplyScale(double value, bool toShown) const;
    // Decimals the scale implies: 10 gives 1, 1000 gives 3, capped at 5.
    int GetDecimals() const;
    // The units text; magnitude words (Vel, Acc, Jer, Pos, Temp, Tor) become
    // the units of the raw value shifted by the decimals. axisKindText is the
    // drive's axis kind as decimal text (low 2 bits: 1 linear, 2 rotary).
    std::string GetUnitsText(const std::string& axisKindText) const;

    // Raw word to text: scaled "%.10g" of the shown value, or the raw integer
    // (read by sign and length). Items with listed values are never scaled.
    std::string ValueToText(uint32_t raw, bool scaled) const;

    // Strict: the whole text (blanks around allowed) must be a number, else -1
    // and raw stays. Scaled texts are rounded to the nearest raw integer (half
    // away from zero) and must lie in -2147483648..4294967295; unscaled texts
    // (and every text of an item with listed values) must be integers that fit
    // the item's length and sign. 0 when accepted; raw then holds the word.
    int TextToValue(const std::string& text, uint32_t* raw, bool scaled) const;
    // The same strict reading as a number before it is wrapped into 32 bits,
    // so validation can compare the value the user meant with the limits.
    // Empty when the text is not wholly a number or the scaled value is out
    // of the 64-bit range.
    std::optional<int64_t> TextToNumber(const std::string& text, bool scaled) const;
    // Lenient, for descriptor and parameter files: the leading number of the
    // text (0 when none), rounded like TextToValue, without any range test
    // (the low 32 bits).
    uint32_t TextToRaw(const std::string& text, bool scaled) const;

    // The exchange of a four-decimal item with a motion-controller drive,
    // scaled by its PP76 word: the drive reports such an item ten times
    // coarser unless bit 0 is set, and takes it ten times coarser only when
    // bit 1 is set and bit 0 clear (with both clear it takes it unchanged
    // although it reports it coarser; that is how the drives speak). Other
    // items, and a text that does not begin with a number ("%ld"), pass
    // unchanged. Written values are cut towards zero.
    std::string FromDriveByScalingWord(const std::string& value, int32_t scalingWord) const;
    std::string ToDriveByScalingWord(const std::string& value, int32_t scalingWord) const;

    // The raw word as the number it stands for: signed items sign-extended
    // from their length, unsigned items the whole unsigned word.
    int64_t RawToNumber(uint32_t raw) const;
    // True when value is representable in the item's length and sign
    // (length 1 signed: -128..127, unsigned: 0..255, and so on).
    bool FitsLengthAndSign(int64_t value) const;

protected:
    void SetNoRange(bool noRange) { m_NoRange = noRange; }

private:
    uint16_t m_ValueFlags = 2 << 3;  // read-only, not visible, both motor kinds
    int32_t m_DriveKindMask = 3;
    std::string m_Units;
    bool m_Signed = false;
    uint16_t m_Length = 0;
    bool m_HasEnumeratedValues = false;
    bool m_IdnValue = false;
    int32_t m_Scale = 1;
    uint16_t m_DataType = 0;
    bool m_NoRange = false;
    char m_KindLetter = 'P';
};
