#pragma once
// The three parameter kinds: numeric (limits, listed values with texts,
// decimal scaling and units), text (listed value strings with texts) and bit
// field (names for the bits, shown as binary digits).
//
// The value text "-" stands for a value never set: numeric and bit getters
// show it for a set that was never stored, and their setters ignore it.
#include "setup/model/CParametro.h"
#include "setup/model/ListedValues.h"
#include "setup/model/SetValues.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CVParameter : public CParametro, public ListedNumbers<CVParameter> {
public:
    // Value arrays start as TextToRaw of the initial texts ("-" gives 0) and
    // count as never set. Both limits "NOSEN" mark a parameter without range.
    CVParameter(const DataFields& fields, bool hasSets, bool savedInParTable, const std::string& minText,
                const std::string& maxText, const std::string& valueText = "-",
                const std::string& secondValueText = "-");

    std::string GetValueText(bool scaled, int set) const override;
    std::string GetSecondValueText(bool scaled, int set) const override;
    std::string GetMinText() const override;
    std::string GetMaxText() const override;
    // "NOSEN", or "[min -> max]  units" with scaled limits.
    std::string GetRangeText(const std::string& axisKindText) const override;
    std::string GetExtraText() const override;
    void SetValueText(const std::string& text, bool scaled, int set) override;
    void SetSecondValueText(const std::string& text, bool scaled, int set) override;
    int SetNumberOfSets(int count) override;
    // A scaled number between the limits, compared as the value the text
    // means (no 32-bit wrap). With listed values: a listed value, or a number
    // that fits the length and sign. Without range: any number that fits.
    bool ValidateText(const std::string& text) const override;
    // A whole integer that fits the length and sign and, by the rule above,
    // is listed or lies between the limits.
    bool ValidateRawText(const std::string& text) const override;
    void WriteTableLines(win::TextWriter& file, char groupLetter, bool annotated) const override;
    void SetListedTextsFromLine(const std::string& fields) override { SetEnumTextsFromLine(fields); }
    void SetListedTexts(const std::vector<std::string>& texts) override { SetEnumTexts(texts); }

    uint32_t GetRawValue(int set) const { return m_Sets.Raw(ReadIndex(set), false); }
    uint32_t GetRawSecondValue(int set) const { return m_Sets.Raw(ReadIndex(set), true); }
    bool HasValue(int set) const { return m_Sets.Has(ReadIndex(set), false); }

    // Listed values (ListedNumbers): count, values, texts and limits.
    // The index of the first listed value equal to the text read as "%u"; -1
    // when the text holds no number or no listed value is equal.
    int FindEnumValue(const std::string& valueText) const;
    // The text of the listed value equal to the set's value, else the set's scaled value text.
    std::string GetEnumTextOfSet(int set) const;
    void SetEnumValues(const std::vector<std::string>& values) { SetEnumValuesFromList(values); }
    void SetEnumTexts(const std::vector<std::string>& texts) { SetEnumTextsFromList(texts); }

protected:
    std::string TableValue(int set) const override;
    std::string TableAnnotation(int set) const override;

private:
    std::string ValueText(uint32_t raw, bool has, bool scaled) const;
    void Store(const std::string& text, bool scaled, int set, bool second);
    std::string EnumTextOf(uint32_t raw, bool has) const;

    SetValues<kMaxSets> m_Sets;
};

class CSParameter : public CParametro {
public:
    // Data type 1, scale 1, unsigned; the IDN-value flag comes from fields.
    CSParameter(const DataFields& fields, bool hasSets, const std::string& valueText = "-",
                const std::string& secondValueText = "-");

    std::string GetValueText(bool scaled, int set) const override;
    std::string GetSecondValueText(bool scaled, int set) const override;
    std::string GetMinText() const override { return "*"; }
    std::string GetMaxText() const override { return "*"; }
    std::string GetExtraText() const override { return "-----"; }
    // Stores the text as it is, "-" included.
    void SetValueText(const std::string& text, bool scaled, int set) override;
    void SetSecondValueText(const std::string& text, bool scaled, int set) override;
    int SetNumberOfSets(int count) override;
    bool ValidateText(const std::string& text) const override;
    void WriteTableLines(win::TextWriter& file, char groupLetter, bool annotated) const override;
    void SetListedTextsFromLine(const std::string& fields) override { m_Listed.TextsFromLine(fields); }
    void SetListedTexts(const std::vector<std::string>& texts) override { SetListTexts(texts); }

    // Listed value strings. Index getters give an empty text outside the list.
    int GetListCount() const { return m_Listed.Count(); }
    std::string GetListValue(int index) const { return m_Listed.ValueAt(index); }
    std::string GetListText(int index) const { return m_Listed.TextAt(index); }
    void SetListCount(int count) { m_Listed.SetCount(count); }  // held to 0..kMaxListedValues
    void SetListValue(int index, const std::string& text) { m_Listed.SetValue(index, text); }
    void SetListFromLine(const std::string& fields) { m_Listed.ValuesFromLine(fields); }
    void SetListValues(const std::vector<std::string>& values) { m_Listed.ValuesFromList(values); }
    void SetListTexts(const std::vector<std::string>& texts) { m_Listed.TextsFromList(texts); }

protected:
    std::string TableValue(int set) const override;

private:
    ListedValues<std::string> m_Listed;
    std::array<std::string, kMaxSets> m_Values;
    std::array<std::string, kMaxSets> m_SecondValues;
};

class CBParameter : public CParametro {
public:
    // Data type 2, scale 1, unsigned.
    CBParameter(const DataFields& fields, bool hasSets, const std::vector<std::string>& bitNames,
                const std::string& valueText = "-", const std::string& secondValueText = "-");

    // Binary flag TRUE: binary digits padded to the width; FALSE: decimal.
    std::string GetValueText(bool binary, int set) const override;
    std::string GetSecondValueText(bool binary, int set) const override;
    std::string GetMinText() const override { return "*"; }
    std::string GetMaxText() const override { return "*"; }
    std::string GetExtraText() const override { return "----"; }
    void SetValueText(const std::string& text, bool binary, int set) override;
    void SetSecondValueText(const std::string& text, bool binary, int set) override;
    int SetNumberOfSets(int count) override;
    // 1 to GetBitWidth() binary digits, blanks around allowed.
    bool ValidateText(const std::string& text) const override;
    // A whole unsigned integer that fits the length.
    bool ValidateRawText(const std::string& text) const override;
    // Bit parameters have no lines in the parameter table.
    void WriteTableLines(win::TextWriter&, char, bool) const override {}

    // Binary digits shown and accepted: the size in bytes times 8 (8, 16 or 32).
    int GetBitWidth() const { return GetSizeInBytes() * 8; }
    int GetBitNameCount() const { return static_cast<int>(m_BitNames.size()); }
    bool GetBitName(int bit, std::string* out) const;
    // 2^names - 1 (0 without names), at most the full 32-bit word.
    bool GetMaxValue(uint32_t* out) const;
    // fixedWidth: decimal text to binary digits padded to GetBitWidth();
    // otherwise binary digits to decimal text.
    std::string FormatBits(const std::string& value, bool fixedWidth) const;

    uint32_t GetRawValue(int set) const { return m_Sets.Raw(ReadIndex(set), false); }
    uint32_t GetRawSecondValue(int set) const { return m_Sets.Raw(ReadIndex(set), true); }
    bool HasValue(int set) const { return m_Sets.Has(ReadIndex(set), false); }

private:
    std::string ValueText(uint32_t raw, bool has, bool binary) const;
    void Store(const std::string& text, bool binary, int set, bool second);

    std::vector<std::string> m_BitNames;
    SetValues<kMaxSets> m_Sets;
};
