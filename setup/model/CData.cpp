#include "setup/model/CData.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/Helpers.h"

#include <cmath>
#include <cstdlib>

namespace {

// Scaled values past this magnitude are no value a 32-bit item can hold; the
// bound keeps the conversion to a 64-bit integer defined.
constexpr double kMaxScaledMagnitude = 4.0e18;

// Rounds half away from zero; NaN reads 0 and the magnitude is bounded.
int64_t RoundBounded(double value)
{
    if (std::isnan(value))
        return 0;
    if (value > kMaxScaledMagnitude)
        value = kMaxScaledMagnitude;
    if (value < -kMaxScaledMagnitude)
        value = -kMaxScaledMagnitude;
    return std::llround(value);
}

// "µ", "º", "²", "³" in Windows-1252.
#define MICRO "\xB5"
#define DEGREE "\xBA"
#define SQUARED "\xB2"
#define CUBED "\xB3"

const char* const kRadianRow[5] = {"mrad", "rad e-2", "rad e-1", "rad", "rad e+1"};
const char* const kLinearRow[5] = {MICRO "m e-1", MICRO "m", "mm e-2", "mm e-1", "mm"};
const char* const kRotaryRow[5] = {"m" DEGREE " e-1", "m" DEGREE, DEGREE " e-2", DEGREE " e-1", DEGREE};
const char* const kTemperatureRow[5] = {DEGREE "C e-1", DEGREE "C", DEGREE "C e+1", DEGREE "C e+2",
                                        DEGREE "C e+3"};
const char* const kTorqueRow[5] = {"dNm", "Nm", "Nm e+1", "Nm e+2", "Nm e+3"};

// The axis kind of a text that begins (after blanks) with a decimal integer,
// as "%d" reads it; -1 when it does not.
int ReadAxisKind(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && win::IsBlank(text[pos]))
        ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
        return -1;
    return static_cast<int>(static_cast<uint32_t>(win::LeadingInt(text)) & 0x3);
}

}  // namespace

CData::CData(const DataFields& f)
    : CItemRegulador(f.number, f.accessLevel, f.affectsParameters, f.idSercos, f.name, f.description, f.idCanopen,
                     f.idModbus),
      m_ValueFlags(static_cast<uint16_t>((f.accessMode & 0x3) | ((f.visible & 0x1) << 2) | ((f.motorKind & 0x3) << 3))),
      m_DriveKindMask(f.driveKindMask),
      m_Units(f.units),
      m_Signed(f.isSigned),
      m_Length(f.length),
      m_HasEnumeratedValues(f.hasEnumeratedValues),
      m_IdnValue(f.isIdnValue),
      m_Scale(f.scale),
      m_DataType(f.dataType),
      m_KindLetter(f.kindLetter != 0 ? f.kindLetter : 'P')
{
}

int CData::GetSizeInBytes() const
{
    return m_Length == 1 ? 1 : m_Length == 2 ? 2 : 4;
}

bool CData::IsReadable() const
{
    const int mode = GetAccessMode();
    return mode == 0 || mode == 2;
}

bool CData::IsWritable() const
{
    const int mode = GetAccessMode();
    return mode == 1 || mode == 2;
}

bool CData::IsForMotorKind(int kind) const
{
    const int own = GetMotorKind();
    return own == kind || own == 2;
}

bool CData::IsForDriveKind(int kind) const
{
    return m_DriveKindMask == 0 || (m_DriveKindMask & kind) != 0;
}

double CData::ApplyScale(double value, bool toShown) const
{
    if (m_Scale == 0)
        return value;
    const double magnitude = std::fabs(static_cast<double>(m_Scale));
    const bool multiply = (m_Scale > 0) == toShown;
    return multiply ? value * magnitude : value / magnitude;
}

int CData::GetDecimals() const
{
    const int64_t magnitude = std::llabs(static_cast<int64_t>(m_Scale));
    int decimals = 0;
    int64_t power = 10;
    while (decimals < 5 && magnitude / power >= 1) {
        ++decimals;
        power *= 10;
    }
    return decimals;
}

std::string CData::GetUnitsText(const std::string& axisKindText) const
{
    const char* suffix = nullptr;
    if (m_Units == "Vel")
        suffix = "/s";
    else if (m_Units == "Acc")
        suffix = "/s" SQUARED;
    else if (m_Units == "Jer")
        suffix = "/s" CUBED;
    else if (m_Units != "Pos" && m_Units != "Temp" && m_Units != "Tor")
        return m_Units;

    const int axisKind = ReadAxisKind(axisKindText);
    if (axisKind != 1 && axisKind != 2)
        return m_Units;

    const char* const* row = kTorqueRow;
    if (suffix != nullptr)
        row = kRadianRow;
    else if (m_Units == "Pos")
        row = axisKind == 1 ? kLinearRow : kRotaryRow;
    else if (m_Units == "Temp")
        row = kTemperatureRow;

    const int exponent = GetDecimals();
    std::string text = exponent <= 4 ? row[exponent] : "";
    if (suffix != nullptr)
        text += suffix;
    return text;
}

int64_t CData::RawToNumber(uint32_t raw) const
{
    if (!m_Signed)
        return raw;
    if (m_Length == 1)
        return static_cast<int8_t>(static_cast<uint8_t>(raw));
    if (m_Length == 2)
        return static_cast<int16_t>(static_cast<uint16_t>(raw));
    return static_cast<int32_t>(raw);
}

bool CData::FitsLengthAndSign(int64_t value) const
{
    const int bits = GetSizeInBytes() * 8;
    if (m_Signed) {
        const int64_t limit = int64_t{1} << (bits - 1);
        return value >= -limit && value < limit;
    }
    return value >= 0 && value < (int64_t{1} << bits);
}

std::string CData::ValueToText(uint32_t raw, bool scaled) const
{
    const int64_t number = RawToNumber(raw);
    if (scaled && !m_HasEnumeratedValues)
        return DoubleToText(ApplyScale(static_cast<double>(number), true));
    if (m_Signed)
        return win::FormatInt(static_cast<int32_t>(number));
    return win::FormatUnsigned(raw);
}

std::optional<int64_t> CData::TextToNumber(const std::string& text, bool scaled) const
{
    if (scaled && !m_HasEnumeratedValues) {
        const std::optional<double> shown = win::ParseDouble(text);
        if (!shown)
            return std::nullopt;
        const double raw = ApplyScale(*shown, false);
        if (!std::isfinite(raw) || std::fabs(raw) > kMaxScaledMagnitude)
            return std::nullopt;
        return std::llround(raw);
    }
    return win::ParseInt64(text);
}

int CData::TextToValue(const std::string& text, uint32_t* raw, bool scaled) const
{
    const std::optional<int64_t> number = TextToNumber(text, scaled);
    if (!number)
        return -1;
    if (scaled && !m_HasEnumeratedValues) {
        if (*number < INT64_C(-2147483648) || *number > INT64_C(4294967295))
            return -1;
    } else if (!FitsLengthAndSign(*number)) {
        return -1;
    }
    if (raw != nullptr)
        *raw = static_cast<uint32_t>(*number);
    return 0;
}

uint32_t CData::TextToRaw(const std::string& text, bool scaled) const
{
    if (scaled && !m_HasEnumeratedValues)
        return static_cast<uint32_t>(RoundBounded(ApplyScale(TextToDouble(text), false)));
    if (m_Signed) {
        if (m_Length == 1)
            return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(TextToLong(text, 10))));
        if (m_Length == 2)
            return static_cast<uint32_t>(static_cast<int32_t>(TextToShort(text, 10)));
        return static_cast<uint32_t>(TextToLong(text, 10));
    }
    if (m_Length == 2)
        return TextToUShort(text, 10);
    return TextToULong(text, 10);
}

bool IsNoRangePair(const std::string& minText, const std::string& maxText)
{
    return win::Trim(minText) == "NOSEN" && win::Trim(maxText) == "NOSEN";
}

bool IsBitFieldText(const std::string& text, int maxDigits)
{
    const std::string digits = win::Trim(text);
    if (digits.empty() || static_cast<int64_t>(digits.size()) > maxDigits)
        return false;
    for (char c : digits)
        if (c != '0' && c != '1')
            return false;
    return true;
}

std::string CData::FromDriveByScalingWord(const std::string& value, int32_t scalingWord) const
{
    if (GetDecimals() != 4 || (scalingWord & 1) != 0)
        return value;
    const std::optional<int32_t> number = win::ScanInt(value);
    return number ? win::FormatInt64(int64_t{*number} * 10) : value;
}

std::string CData::ToDriveByScalingWord(const std::string& value, int32_t scalingWord) const
{
    if (GetDecimals() != 4 || (scalingWord & 3) != 2)
        return value;
    const std::optional<int32_t> number = win::ScanInt(value);
    return number ? win::FormatInt64(*number / 10) : value;
}
