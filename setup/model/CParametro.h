#pragma once
// A drive parameter: an item whose value exists once or in eight parameter
// sets, with a value and a second value per set; and the ordered list of one
// group's parameters with its two factories (items-file record, PAR.DSC line).
#include "setup/model/CData.h"
#include "setup/model/CDataList.h"

#include <memory>
#include <string>
#include <vector>

namespace win {
class TextWriter;
}
struct ItemRecord;

class CParametro : public CData {
public:
    static constexpr int kMaxSets = 8;

    ~CParametro() override = default;

    bool HasSets() const { return m_HasSets; }
    bool IsSavedInParTable() const { return m_SavedInParTable; }
    int GetNumberOfSets() const { return m_NumberOfSets; }
    bool IsValidSet(int set) const { return set >= 0 && set < m_NumberOfSets; }

    // The mnemonic as the parameter table writes it: group letter, own kind
    // letter, number, and for a parameter with sets a point and the set
    // (set below 0: no suffix).
    std::string GetMnemonic(char groupLetter, int set) const;

    // The scaled flag selects the shown form; for bit parameters it selects
    // binary digits. A set that is not valid reads set 0; a parameter
    // without sets writes set 0, and an invalid set writes nothing.
    virtual std::string GetValueText(bool scaled, int set) const;
    virtual std::string GetSecondValueText(bool scaled, int set) const;
    virtual std::string GetMinText() const;
    virtual std::string GetMaxText() const;
    virtual std::string GetRangeText(const std::string& axisKindText) const;
    virtual std::string GetExtraText() const;
    virtual void SetValueText(const std::string& text, bool scaled, int set);
    virtual void SetSecondValueText(const std::string& text, bool scaled, int set);
    // Sets added (count above the current number) take the value of set 0.
    // Count is held to 1..8; a parameter without sets stays at 1. Returns
    // the resulting number of sets.
    virtual int SetNumberOfSets(int count);
    // True when the text may be stored and written to the drive.
    virtual bool ValidateText(const std::string& text) const;
    // The same rule for a raw text, as parameter files and the drive's table
    // hold values; "-" (no value) passes.
    virtual bool ValidateRawText(const std::string& text) const;
    // This parameter's lines of the parameter-table text (each ends "\n").
    virtual void WriteTableLines(win::TextWriter& file, char groupLetter, bool annotated) const;

    // Texts of the listed values from a language-file line's remaining comma
    // fields, or from an items-file list. Numeric parameters take them for
    // their listed values, text parameters for their listed strings, bit
    // parameters take none.
    virtual void SetListedTextsFromLine(const std::string& fields);
    virtual void SetListedTexts(const std::vector<std::string>& texts);

protected:
    // Number of sets 8 with sets, 1 without. kindLetter 0 in fields gives 'P'.
    CParametro(const DataFields& fields, bool hasSets, bool savedInParTable);
    CParametro(const CParametro&) = default;
    CParametro& operator=(const CParametro&) = default;

    // The index a getter reads: the set when valid, else 0.
    int ReadIndex(int set) const { return IsValidSet(set) ? set : 0; }
    // The index a setter writes, or -1 when it must write nothing.
    int WriteIndex(int set) const;
    // The new number of sets for count, and the first index that is new.
    int ClampSetCount(int count) const;
    void SetNumberOfSetsField(int count) { m_NumberOfSets = count; }

    // The parameter-table lines of numeric and text parameters, built from
    // the set's stored value and what the annotated form adds behind it.
    void WriteTableText(win::TextWriter& file, char groupLetter, bool annotated) const;
    virtual std::string TableValue(int set) const;
    virtual std::string TableAnnotation(int set) const;

private:
    bool m_HasSets = false;
    int m_NumberOfSets = 1;
    bool m_SavedInParTable = false;
};

class CParameterList : public CDataList<CParametro> {
public:
    CParameterList() = default;

    // Items-file factory; false when the record creates nothing (a DataType
    // outside 0-3, or a mnemonic whose number is not 0-65535).
    bool AddFromFields(const ItemRecord& record);
    // PAR.DSC factory: numberText is the mnemonic's digits ("159" of PP159),
    // fields the rest of the line after the mnemonic's comma. False when the
    // line creates nothing.
    bool AddLine(bool motionControllerLayout, const std::string& versionFolderText, const std::string& numberText,
                 const std::string& fields);

    void RemoveByNumber(uint16_t number);
    void SetNumberOfSets(int count);
    bool HasSetParameters() const;

    void WriteTable(win::TextWriter& file, int motorKind, char groupLetter, bool annotated) const;
    void WriteTableFor(win::TextWriter& file, int driveKind, int motorKind, char groupLetter, bool annotated) const;
};
