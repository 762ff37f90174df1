#include "setup/model/CParametro.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/Helpers.h"
#include "setup/model/ItemRecord.h"
#include "setup/model/ParameterKinds.h"

#include <algorithm>
#include <utility>

namespace {

std::unique_ptr<CVParameter> MakeNumeric(DataFields& fields, bool hasSets, DescriptorFields& in)
{
    fields.dataType = 0;
    if (fields.hasEnumeratedValues) {
        auto parameter = std::make_unique<CVParameter>(fields, hasSets, false, "", "");
        parameter->SetEnumValuesFromLine(in.Rest());
        return parameter;
    }
    const std::string minText = in.Text();
    const std::string maxText = in.Text();
    return std::make_unique<CVParameter>(fields, hasSets, false, minText, maxText);
}

std::unique_ptr<CSParameter> MakeText(DataFields& fields, bool hasSets)
{
    fields.dataType = 1;
    fields.isSigned = false;
    fields.scale = 1;
    return std::make_unique<CSParameter>(fields, hasSets);
}

}  // namespace

bool CParameterList::AddLine(bool motionControllerLayout, const std::string& versionFolderText,
                             const std::string& numberText, const std::string& fieldsText)
{
    const std::optional<uint16_t> number = ParseItemNumber(numberText);
    if (!number)
        return false;

    DescriptorFields in(fieldsText);
    DataFields fields;
    fields.number = *number;
    fields.kindLetter = 'P';
    std::unique_ptr<CParametro> parameter;

    if (motionControllerLayout) {
        in.Text();  // not used
        fields.accessMode = in.Word();
        fields.visible = in.Word();
        fields.motorKind = in.Word();
        fields.accessLevel = in.Word();
        fields.affectsParameters = in.Word();
        const bool hasSets = in.Int() != 0;
        const int32_t itemClass = in.Int();
        fields.hasEnumeratedValues = in.Word() != 0;
        fields.driveKindMask = 1;
        if (itemClass == 0) {
            fields.isSigned = in.Int() != 0;
            fields.length = in.Word();
            fields.scale = in.Int();
            parameter = MakeNumeric(fields, hasSets, in);
        } else if (itemClass == 1) {
            auto text = MakeText(fields, hasSets);
            if (fields.hasEnumeratedValues)
                text->SetListFromLine(in.Rest());
            parameter = std::move(text);
        }
    } else {
        if (TextToInt(versionFolderText, 10) >= 401) {
            fields.visible = in.Word();
            fields.idSercos = in.Text();
            fields.accessMode = in.Word();
        } else {
            fields.visible = 1;
            fields.accessMode = 1;
        }
        const uint16_t motorKind = in.Word();
        fields.motorKind = motorKind;
        fields.driveKindMask = motorKind == 0 ? 1 : motorKind == 1 ? 2 : 3;
        fields.accessLevel = in.Word();
        fields.affectsParameters = in.Word();
        const bool hasSets = in.Int() != 0;
        const int32_t kind = in.Int();
        if (kind == 1 || kind == 3) {
            fields.isIdnValue = kind == 3;
            parameter = MakeText(fields, hasSets);
        } else {
            fields.isSigned = in.Int() != 0;
            fields.length = in.Word();
            fields.scale = in.Int();
            fields.hasEnumeratedValues = in.Word() != 0;
            parameter = MakeNumeric(fields, hasSets, in);
        }
    }
    return Append(std::move(parameter));
}

bool CParameterList::AddFromFields(const ItemRecord& record)
{
    const std::optional<uint16_t> number = ItemRecordNumber(record);
    if (!number)
        return false;

    DataFields fields = ItemRecordFields(record, *number, 0);
    // A V record lands here only when it is saved in the parameter table; it
    // keeps its letter, so PV7 and PP7 stay two items.
    fields.kindLetter = record.Mnemonic[1] == 'P' ? 'P' : 'V';
    fields.name = record.Name;
    fields.description = record.HelpText;
    fields.units = record.Units;
    const bool hasSets = record.Set != 0;

    std::unique_ptr<CParametro> parameter;
    switch (record.DataType) {
    case 0: {
        fields.dataType = 0;
        fields.isSigned = record.Signed != 0;
        fields.scale = ItemRecordScale(record);
        auto numeric = std::make_unique<CVParameter>(fields, hasSets, record.SeGuardaEnPar != 0,
                                                     win::FormatInt64(record.MinValue),
                                                     win::FormatInt64(record.MaxValue));
        if (fields.hasEnumeratedValues) {
            numeric->SetEnumValues(record.ValidValues);
            numeric->SetEnumTexts(record.ValueTexts);
        }
        parameter = std::move(numeric);
        break;
    }
    case 1:
    case 3: {
        fields.dataType = 1;
        fields.isIdnValue = record.DataType == 3;
        auto text = std::make_unique<CSParameter>(fields, hasSets);
        if (fields.hasEnumeratedValues) {
            text->SetListValues(record.ValidValues);
            text->SetListTexts(record.ValueTexts);
        }
        parameter = std::move(text);
        break;
    }
    case 2:
        fields.dataType = 2;
        parameter = std::make_unique<CBParameter>(fields, hasSets, record.BitTexts);
        break;
    default:
        return false;
    }
    return Append(std::move(parameter));
}

void CParameterList::RemoveByNumber(uint16_t number)
{
    auto it = std::find_if(m_Items.begin(), m_Items.end(),
                           [number](const auto& item) { return item->GetNumber() == number; });
    if (it != m_Items.end())
        m_Items.erase(it);
}

void CParameterList::SetNumberOfSets(int count)
{
    for (const auto& item : m_Items)
        item->SetNumberOfSets(count);
}

bool CParameterList::HasSetParameters() const
{
    return std::any_of(m_Items.begin(), m_Items.end(), [](const auto& item) { return item->HasSets(); });
}

void CParameterList::WriteTable(win::TextWriter& file, int motorKind, char groupLetter, bool annotated) const
{
    for (const auto& item : m_Items)
        if (item->IsForMotorKind(motorKind))
            item->WriteTableLines(file, groupLetter, annotated);
}

void CParameterList::WriteTableFor(win::TextWriter& file, int driveKind, int motorKind, char groupLetter,
                                   bool annotated) const
{
    for (const auto& item : m_Items)
        if (item->IsForMotorKind(motorKind) && item->IsForDriveKind(driveKind))
            item->WriteTableLines(file, groupLetter, annotated);
}
