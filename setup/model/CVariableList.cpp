#include "setup/model/CVariable.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/Helpers.h"
#include "setup/model/ItemRecord.h"

#include <algorithm>
#include <utility>

namespace {

// The comma fields of a descriptor line, one by one; a missing field reads
// as an empty text, and so as 0.
class FieldReader {
public:
    explicit FieldReader(std::string text) : m_Rest(std::move(text)) {}
    std::string Text() { return GetNextToken(m_Rest, ','); }
    uint16_t Word() { return TextToUShort(Text(), 10); }
    int32_t Int() { return TextToInt(Text(), 10); }
    uint32_t ULong() { return TextToULong(Text(), 10); }
    const std::string& Rest() const { return m_Rest; }

private:
    std::string m_Rest;
};

// Signed, length and scale are read by the caller; what follows is either
// the two limits or, with listed values, the count and the values.
std::unique_ptr<CVVariable> MakeNumeric(const DataFields& fields, FieldReader& in)
{
    if (fields.hasEnumeratedValues) {
        auto variable = std::make_unique<CVVariable>(fields, "", "");
        variable->SetEnumValuesFromLine(in.Rest());
        return variable;
    }
    const std::string minText = in.Text();
    const std::string maxText = in.Text();
    return std::make_unique<CVVariable>(fields, minText, maxText);
}

std::unique_ptr<CSVariable> MakeText(const DataFields& fields, FieldReader& in)
{
    auto variable = std::make_unique<CSVariable>(fields);
    if (fields.hasEnumeratedValues)
        variable->SetEnumValuesFromLine(in.Rest());
    return variable;
}

}  // namespace

bool CVariableList::AddLine(bool motionControllerLayout, const std::string& versionFolderText,
                            const std::string& numberText, const std::string& fieldsText, char kindLetter)
{
    const std::optional<uint16_t> number = ParseItemNumber(numberText);
    if (!number)
        return false;

    FieldReader in(fieldsText);
    DataFields fields;
    fields.number = *number;
    fields.kindLetter = kindLetter != 0 ? kindLetter : 'V';
    std::unique_ptr<CVariable> variable;

    if (motionControllerLayout) {
        in.Text();  // not used
        fields.accessMode = in.Word();
        fields.visible = in.Word();
        fields.motorKind = in.Word();
        fields.accessLevel = in.Word();
        fields.affectsParameters = in.Word();
        const int32_t itemClass = in.Int();
        fields.hasEnumeratedValues = in.Word() != 0;
        if (itemClass == 1) {
            variable = MakeText(fields, in);
        } else if (itemClass == 0) {
            fields.isSigned = in.Int() != 0;
            fields.length = in.Word();
            fields.scale = in.Int();
            variable = MakeNumeric(fields, in);
        }
    } else {
        if (TextToInt(versionFolderText, 10) >= 401) {
            fields.visible = in.Word();
            fields.idSercos = in.Text();
        } else {
            fields.visible = 1;
        }
        fields.motorKind = in.Word();
        fields.accessLevel = in.Word();
        fields.affectsParameters = in.Word();
        fields.accessMode = static_cast<uint16_t>(in.Int() & 0x3);
        switch (in.Int()) {
        case 0:
            fields.isSigned = in.Int() != 0;
            fields.length = in.Word();
            fields.scale = in.Int();
            fields.hasEnumeratedValues = in.Word() != 0;
            variable = MakeNumeric(fields, in);
            break;
        case 1:
            fields.hasEnumeratedValues = !in.Rest().empty() && in.Word() != 0;
            variable = MakeText(fields, in);
            break;
        case 2:
            fields.length = in.Word();
            variable = std::make_unique<CBVariable>(fields);
            break;
        case 3: {
            const uint32_t first = in.ULong();
            const uint32_t second = in.ULong();
            variable = std::make_unique<CDVariable>(fields, first, second);
            break;
        }
        default:
            break;
        }
    }
    if (!variable)
        return false;
    m_Items.push_back(std::move(variable));
    return true;
}

bool CVariableList::AddFromFields(const ItemRecord& record)
{
    const std::optional<uint16_t> number = ItemRecordNumber(record);
    if (!number)
        return false;

    DataFields fields;
    fields.number = *number;
    fields.kindLetter = record.Mnemonic[1];
    const bool async = record.Asinc == 1;
    const bool sync = record.Sinc == 1;
    // Any combination but the three named ones counts for both motor kinds.
    fields.motorKind = (async && sync) ? 2 : (async && record.Sinc == 0) ? 1 : (record.Asinc == 0 && sync) ? 0 : 2;
    fields.driveKindMask = ItemRecordDriveKindMask(record);
    ItemRecordAccess(record, fields.accessLevel, fields.accessMode);
    fields.affectsParameters = static_cast<uint16_t>(record.AfectaParametros & 0x3);
    fields.visible = static_cast<uint16_t>(record.Vis & 0x1);
    fields.length = ItemRecordLength(record);
    fields.hasEnumeratedValues = record.EnumValidValues_Number > 0;
    fields.idSercos = record.IDSercos;
    fields.idModbus = record.IDModbus;
    fields.idCanopen = record.IDCanopen;

    std::unique_ptr<CVariable> variable;
    const int32_t dataType = record.DataType == 3 ? 1 : record.DataType;
    if (dataType == 0) {
        fields.isSigned = record.Signed != 0;
        fields.scale = ItemRecordScale(record);
        std::unique_ptr<CVVariable> numeric;
        if (fields.hasEnumeratedValues) {
            numeric = std::make_unique<CVVariable>(fields, "", "");
            numeric->SetEnumValuesFromList(record.ValidValues);
            numeric->SetEnumTextsFromList(record.ValueTexts);
        } else {
            numeric = std::make_unique<CVVariable>(fields, win::FormatInt64(record.MinValue), win::FormatInt64(record.MaxValue));
        }
        variable = std::move(numeric);
    } else if (dataType == 1) {
        auto text = std::make_unique<CSVariable>(fields);
        if (fields.hasEnumeratedValues) {
            text->SetEnumValuesFromList(record.ValidValues);
            text->SetEnumTextsFromList(record.ValueTexts);
        }
        variable = std::move(text);
    } else if (dataType == 2) {
        variable = std::make_unique<CBVariable>(fields);
    } else {
        return false;
    }
    variable->SetName(record.Name);
    variable->SetDescription(record.HelpText);
    variable->SetUnits(record.Units);
    m_Items.push_back(std::move(variable));
    return true;
}

