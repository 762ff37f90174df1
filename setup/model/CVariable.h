#pragma once
// Drive variables: values the drive exposes by mnemonic (kind letter V) and
// that the program reads and writes directly, without parameter sets or a
// stored value. The kinds convert between the drive's raw text and the text
// shown; CVariableList holds one group's variables with the VAR.DSC and
// items-file factories.
#include "setup/model/CData.h"
#include "setup/model/CDataList.h"
#include "setup/model/ListedValues.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ItemRecord;

class CVariable : public CData {
public:
    ~CVariable() override = default;

    // toDisplay: value is the drive's raw text and the result the text to
    // show; otherwise value is a shown (typed) text and the result the raw
    // text to send to the drive.
    virtual std::string GetValueText(const std::string& value, bool toDisplay) const;
    virtual std::string GetMinText() const;
    virtual std::string GetMaxText() const;
    virtual std::string GetRangeText(const std::string& axisKindText) const;
    virtual std::string GetExtraText() const;
    virtual bool ValidateText(const std::string& text) const;

    // Texts of the listed values (language-file fields or items-file list);
    // only numeric and text variables have listed values.
    virtual void SetListedTextsFromLine(const std::string& fields);
    virtual void SetListedTexts(const std::vector<std::string>& texts);

protected:
    // kindLetter 0 in fields gives 'V'.
    explicit CVariable(const DataFields& fields);
    CVariable(const CVariable&) = default;
    CVariable& operator=(const CVariable&) = default;
};

class CVVariable : public CVariable, public ListedNumbers<CVVariable> {
public:
    // Data type 0. Limits are raw texts; both "NOSEN" mark no range.
    CVVariable(const DataFields& fields, const std::string& minText, const std::string& maxText);

    std::string GetValueText(const std::string& value, bool toDisplay) const override;
    // Raw limits; "NOSEN" for a variable without range.
    std::string GetMinText() const override;
    std::string GetMaxText() const override;
    // "NOSEN", or "[min -> max]  units" with scaled limits.
    std::string GetRangeText(const std::string& axisKindText) const override;
    // A scaled number between the limits; a text with a leading '-' must mean
    // a negative value on a signed variable (so "-0" is refused). With listed
    // values: a listed value, or a number that fits the length and sign.
    // Without range: any number that fits.
    bool ValidateText(const std::string& text) const override;
    void SetListedTextsFromLine(const std::string& fields) override { SetEnumTextsFromLine(fields); }
    void SetListedTexts(const std::vector<std::string>& texts) override { SetEnumTextsFromList(texts); }

    // Listed values (ListedNumbers): count, values, texts and limits.
    // The text of the listed value equal to the raw value text, "" when none.
    std::string GetEnumTextOfValue(const std::string& valueText) const;
};

class CSVariable : public CVariable {
public:
    // Data type 1, unsigned, scale 1, no units.
    explicit CSVariable(const DataFields& fields);

    std::string GetValueText(const std::string& value, bool toDisplay) const override;
    std::string GetMinText() const override { return "*"; }
    std::string GetMaxText() const override { return "*"; }
    std::string GetExtraText() const override { return "----"; }
    void SetListedTextsFromLine(const std::string& fields) override { SetEnumTextsFromLine(fields); }
    void SetListedTexts(const std::vector<std::string>& texts) override { SetEnumTextsFromList(texts); }

    // Listed strings. Index getters give an empty text outside the list.
    int GetEnumCount() const { return m_Listed.Count(); }
    std::string GetEnumValueText(int index) const { return m_Listed.ValueAt(index); }  // the listed string itself
    std::string GetEnumText(int index) const { return m_Listed.TextAt(index); }
    void SetEnumCount(int count) { m_Listed.SetCount(count); }  // held to 0..kMaxListedValues
    void SetEnumValue(int index, const std::string& text) { m_Listed.SetValue(index, text); }
    void SetEnumValuesFromLine(const std::string& fields) { m_Listed.ValuesFromLine(fields); }
    void SetEnumValuesFromList(const std::vector<std::string>& values) { m_Listed.ValuesFromList(values); }
    void SetEnumTextsFromLine(const std::string& fields) { m_Listed.TextsFromLine(fields); }
    void SetEnumTextsFromList(const std::vector<std::string>& texts) { m_Listed.TextsFromList(texts); }

private:
    ListedValues<std::string> m_Listed;
};

class CBVariable : public CVariable {
public:
    // Data type 2, unsigned, scale 1, no units, no listed values.
    explicit CBVariable(const DataFields& fields);

    // toDisplay: decimal to binary digits padded to GetBitWidth() (a longer
    // result is kept whole); otherwise binary digits to decimal.
    std::string GetValueText(const std::string& value, bool toDisplay) const override;
    std::string GetMinText() const override { return "*"; }
    std::string GetMaxText() const override { return "*"; }
    std::string GetExtraText() const override { return "----"; }
    // 1 to GetBitWidth() binary digits, blanks around allowed.
    bool ValidateText(const std::string& text) const override;

    int GetBitWidth() const { return GetSizeInBytes() * 8; }
};

class CDVariable : public CVariable {
public:
    // Data type 3, unsigned, length 0, scale 1, no units, no listed values.
    CDVariable(const DataFields& fields, uint32_t firstNumber, uint32_t secondNumber);

    std::string GetValueText(const std::string& value, bool toDisplay) const override;
    std::string GetMinText() const override { return "*"; }
    std::string GetMaxText() const override { return "*"; }
    std::string GetExtraText() const override { return "- NO RANGE -"; }

    uint32_t GetFirstNumber() const { return m_FirstNumber; }
    uint32_t GetSecondNumber() const { return m_SecondNumber; }

private:
    uint32_t m_FirstNumber = 0;
    uint32_t m_SecondNumber = 0;
};

class CVariableList : public CDataList<CVariable> {
public:
    CVariableList() = default;

    // VAR.DSC factory: numberText is the mnemonic's digits, fields the rest
    // of the line after the mnemonic's comma, kindLetter the mnemonic's
    // second character. False when the line creates nothing.
    bool AddLine(bool motionControllerLayout, const std::string& versionFolderText, const std::string& numberText,
                 const std::string& fields, char kindLetter = 'V');
    // Items-file factory (the record's bit names are not used); false when
    // the record creates nothing.
    bool AddFromFields(const ItemRecord& record);
};
