#include "setup/model/CVariable.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/Helpers.h"
#include "setup/model/ItemRecord.h"

#include <algorithm>
#include <utility>

namespace {

// Signed, length and scale are read by the caller; what follows is either
// the two limits or, with listed values, the count and the values.
std::unique_ptr<CVVariable> MakeNumeric(const DataFields& fields, DescriptorFields& in)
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

std::unique_ptr<CSVariable> MakeText(const DataFields& fields, DescriptorFields& in)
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

    DescriptorFields in(fieldsText);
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
    return Append(std::move(variable));
}

bool CVariableList::AddFromFields(const ItemRecord& record)
{
    const std::optional<uint16_t> number = ItemRecordNumber(record);
    if (!number)
        return false;

    DataFields fields = ItemRecordFields(record, *number, 2);
    fields.kindLetter = record.Mnemonic[1];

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
    return Append(std::move(variable));
}

