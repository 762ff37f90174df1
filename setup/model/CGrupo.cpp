#include "setup/model/CGrupo.h"

#include "platform/win/numbers.h"
#include "platform/win/textfile.h"
#include "setup/model/Helpers.h"
#include "setup/model/ItemRecord.h"

#include <algorithm>
#include <utility>

std::optional<MnemonicParts> ParseMnemonic(std::string_view text)
{
    if (text.size() < 3)
        return std::nullopt;
    MnemonicParts parts;
    parts.group = text[0];
    parts.kind = text[1];
    std::string_view numberText = text.substr(2);
    const size_t point = numberText.find('.');
    if (point != std::string_view::npos) {
        const std::string setText(numberText.substr(point + 1));
        if (!IsDecimalText(setText))
            return std::nullopt;
        const std::optional<int32_t> set = win::ParseInt(setText);
        if (!set || *set >= CParametro::kMaxSets)
            return std::nullopt;
        parts.set = *set;
        numberText = numberText.substr(0, point);
    }
    const std::optional<uint16_t> number = ParseItemNumber(numberText);
    if (!number)
        return std::nullopt;
    parts.number = *number;
    return parts;
}

namespace {

// The parts of a mnemonic given without its group letter.
std::optional<MnemonicParts> ParseItemText(char group, const std::string& itemText)
{
    return ParseMnemonic(std::string(1, group) + itemText);
}

// Letters order as signed 8-bit values whatever the signedness of char.
int LetterOrder(char letter)
{
    return static_cast<signed char>(letter);
}

}  // namespace

// ---- CGrupo ------------------------------------------------------------------

CGrupo::CGrupo(char letter, std::string name) : m_Letter(letter), m_Name(std::move(name)) {}

bool CGrupo::AddItemLine(bool motionControllerLayout, const std::string& versionFolderText,
                         const std::string& itemText, const std::string& fields)
{
    if (itemText.empty())
        return false;
    const char kind = itemText[0];
    const std::string numberText = itemText.substr(1);
    if (kind == 'P')
        return m_Parameters.AddLine(motionControllerLayout, versionFolderText, numberText, fields);
    return m_Variables.AddLine(motionControllerLayout, versionFolderText, numberText, fields, kind);
}

bool CGrupo::AddItem(const ItemRecord& record)
{
    if (record.Mnemonic.size() < 2)
        return false;
    const char kind = record.Mnemonic[1];
    if (kind == 'P' || record.SeGuardaEnPar != 0)
        return m_Parameters.AddFromFields(record);
    if (kind == 'V')
        return m_Variables.AddFromFields(record);
    return false;
}

CParametro* CGrupo::FindParameter(uint16_t number, char kindLetter) const
{
    return m_Parameters.Find(kindLetter, number);
}

CVariable* CGrupo::FindVariable(uint16_t number, char kindLetter) const
{
    return m_Variables.Find(kindLetter, number);
}

template <typename Apply>
bool CGrupo::ApplyToOwnItem(char kindLetter, uint16_t number, Apply&& apply) const
{
    if (CParametro* parameter = m_Parameters.Find(kindLetter, number)) {
        apply(*parameter);
        return true;
    }
    if (kindLetter == 'P')
        return false;
    if (CVariable* variable = m_Variables.Find(kindLetter, number)) {
        apply(*variable);
        return true;
    }
    return false;
}

CData* CGrupo::FindOwnItem(char kindLetter, uint16_t number) const
{
    CData* found = nullptr;
    ApplyToOwnItem(kindLetter, number, [&found](CData& item) { found = &item; });
    return found;
}

void CGrupo::SetItemTexts(const std::string& itemText, const std::string& fields)
{
    const std::optional<MnemonicParts> parts = ParseItemText(m_Letter, itemText);
    if (!parts)
        return;
    // Each kind takes the listed-value texts its own way; bit fields and the
    // kinds without listed values take none.
    ApplyToOwnItem(parts->kind, parts->number, [&fields](auto& item) {
        std::string rest = fields;
        item.SetName(GetNextToken(rest, ','));
        item.SetUnits(GetNextToken(rest, ','));
        item.SetDescription(GetNextToken(rest, ','));
        if (item.HasEnumeratedValues())
            item.SetListedTextsFromLine(rest);
    });
}

void CGrupo::SetItemTextsFromFields(const std::string& mnemonic, const std::string& name, const std::string& units,
                                    const std::string& description, const std::vector<std::string>& valueTexts,
                                    const std::vector<std::string>&)
{
    const std::optional<MnemonicParts> parts = ParseMnemonic(mnemonic);
    if (!parts || parts->group != m_Letter)
        return;
    ApplyToOwnItem(parts->kind, parts->number, [&](auto& item) {
        item.SetName(name);
        item.SetUnits(units);
        item.SetDescription(description);
        if (item.HasEnumeratedValues())
            item.SetListedTexts(valueTexts);
    });
}

bool CGrupo::SetParameterFromLine(const std::string& itemText, const std::string& value, int which)
{
    if (which < 0 || which > 2)
        return false;
    const std::optional<MnemonicParts> parts = ParseItemText(m_Letter, itemText);
    if (!parts)
        return false;
    CParametro* parameter = m_Parameters.Find(parts->kind, parts->number);
    if (!parameter)
        return false;
    const int set = parts->set < 0 ? 0 : parts->set;
    // A line for set 3 of a parameter that has no sets comes from another
    // descriptor; taking it as set 0 would overwrite set 0 with set 3.
    if (parameter->HasSets() ? !parameter->IsValidSet(set) : set != 0)
        return false;
    if (which == 0 || which == 2)
        parameter->SetValueText(value, false, set);
    if (which == 1 || which == 2)
        parameter->SetSecondValueText(value, false, set);
    return true;
}

CParametro* CGrupo::FindParameterByName(const std::string& text, bool afterItem, uint16_t afterNumber) const
{
    return m_Parameters.FindNextByName(text, afterItem, afterNumber);
}

CVariable* CGrupo::FindVariableByName(const std::string& text, bool afterItem, uint16_t afterNumber) const
{
    return m_Variables.FindNextByName(text, afterItem, afterNumber);
}

int CGrupo::GetParameterCount(int motorKind, int accessLevel) const
{
    return m_Parameters.GetCount(motorKind, accessLevel);
}

int CGrupo::GetVariableCount(int motorKind, int accessLevel) const
{
    return m_Variables.GetCount(motorKind, accessLevel);
}

int CGrupo::GetVariableCountFor(int driveKind, int motorKind, int accessLevel) const
{
    return m_Variables.GetCountFor(driveKind, motorKind, accessLevel);
}

namespace {

template <typename List>
int CountShown(const List& list, int driveKind, int motorKind)
{
    int count = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        const CData* item = list.GetAt(i);
        if (item->IsVisible() && item->IsForDriveKind(driveKind) && item->IsForMotorKind(motorKind))
            ++count;
    }
    return count;
}

}  // namespace

int CGrupo::CountShownParameters(int driveKind, int motorKind, int) const
{
    return CountShown(m_Parameters, driveKind, motorKind);
}

int CGrupo::CountShownVariables(int driveKind, int motorKind, int) const
{
    return CountShown(m_Variables, driveKind, motorKind);
}

void CGrupo::WriteParameterTable(win::TextWriter& file, int driveKind, int motorKind, bool annotated) const
{
    if (annotated) {
        if (m_Parameters.GetCountFor(driveKind, motorKind, 3) == 0)
            return;
        file.WriteLine("[ " + m_Name + " ]");
        file.WriteLine("");
    }
    m_Parameters.WriteTableFor(file, driveKind, motorKind, m_Letter, annotated);
}

// ---- CGroupList ----------------------------------------------------------------

bool CGroupList::AddItemLine(bool motionControllerLayout, const std::string& versionFolderText,
                             const std::string& line)
{
    std::string rest = line;
    const std::string mnemonic = GetNextToken(rest, ',');
    if (mnemonic.size() < 2)
        return false;
    CGrupo* group = FindGroup(mnemonic[0]);
    std::unique_ptr<CGrupo> created;
    if (!group) {
        created = std::make_unique<CGrupo>(mnemonic[0], std::string());
        group = created.get();
    }
    if (!group->AddItemLine(motionControllerLayout, versionFolderText, mnemonic.substr(1), rest))
        return false;
    InsertGroup(std::move(created));
    return true;
}

int CGroupList::AddItem(const ItemRecord& record)
{
    if (record.Mnemonic.empty())
        return -1;
    CGrupo* group = FindGroup(record.Mnemonic[0]);
    if (!group)
        return -1;
    group->AddItem(record);
    return 0;
}

void CGroupList::InsertGroup(std::unique_ptr<CGrupo> group)
{
    if (!group)
        return;
    const int order = LetterOrder(group->GetLetter());
    const auto at = std::find_if(m_Groups.begin(), m_Groups.end(),
                                 [order](const auto& existing) { return LetterOrder(existing->GetLetter()) > order; });
    m_Groups.insert(at, std::move(group));
}

void CGroupList::SetGroupNameLine(const std::string& line)
{
    std::string rest = line;
    const std::string letter = GetNextToken(rest, ',');
    if (letter.empty())
        return;
    if (CGrupo* group = FindGroup(letter[0]))
        group->SetName(GetNextToken(rest, ','));
}

void CGroupList::SetItemTexts(const std::string& line)
{
    std::string rest = line;
    const std::string mnemonic = GetNextToken(rest, ',');
    if (mnemonic.empty())
        return;
    if (CGrupo* group = FindGroup(mnemonic[0]))
        group->SetItemTexts(mnemonic.substr(1), rest);
}

void CGroupList::SetItemTextsFromFields(const std::string& mnemonic, const std::string& name,
                                        const std::string& units, const std::string& description,
                                        const std::vector<std::string>& valueTexts,
                                        const std::vector<std::string>& bitNames)
{
    if (mnemonic.empty())
        return;
    if (CGrupo* group = FindGroup(mnemonic[0]))
        group->SetItemTextsFromFields(mnemonic, name, units, description, valueTexts, bitNames);
}

bool CGroupList::SetParameterFromLine(const std::string& line, int which)
{
    std::string value = line;
    const std::string mnemonic = GetNextToken(value, ' ');
    if (mnemonic.size() < 3)
        return false;
    CGrupo* group = FindGroup(mnemonic[0]);
    if (!group)
        return false;
    return group->SetParameterFromLine(mnemonic.substr(1), value, which);
}

CGrupo* CGroupList::FindGroup(char letter) const
{
    for (const auto& group : m_Groups)
        if (group->GetLetter() == letter)
            return group.get();
    return nullptr;
}

CGrupo* CGroupList::GetGroupAt(int index) const
{
    if (index < 0 || index >= GetGroupCount())
        return nullptr;
    return m_Groups[static_cast<size_t>(index)].get();
}

int CGroupList::IndexOfGroup(char letter) const
{
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i]->GetLetter() == letter)
            return static_cast<int>(i);
    return -1;
}

CParametro* CGroupList::FindItem(const std::string& mnemonic) const
{
    const std::optional<MnemonicParts> parts = ParseMnemonic(mnemonic);
    if (!parts || (parts->kind != 'P' && parts->kind != 'V'))
        return nullptr;
    const CGrupo* group = FindGroup(parts->group);
    if (!group)
        return nullptr;
    // A V item stands in the parameter list only when it is saved in the
    // parameter table; its letter tells it from the P item of its number.
    return group->FindParameter(parts->number, parts->kind);
}

CVariable* CGroupList::FindVariable(const std::string& mnemonic) const
{
    const std::optional<MnemonicParts> parts = ParseMnemonic(mnemonic);
    if (!parts || parts->kind != 'V')
        return nullptr;
    const CGrupo* group = FindGroup(parts->group);
    return group ? group->FindVariable(parts->number, 'V') : nullptr;
}

CData* CGroupList::FindAnyItem(const std::string& mnemonic) const
{
    if (CParametro* parameter = FindItem(mnemonic))
        return parameter;
    return FindVariable(mnemonic);
}

bool CGroupList::HasSetParameters() const
{
    return std::any_of(m_Groups.begin(), m_Groups.end(), [](const auto& group) { return group->HasSetParameters(); });
}

void CGroupList::WriteParameterTable(win::TextWriter& file, int driveKind, int motorKind, bool annotated) const
{
    for (const auto& group : m_Groups) {
        group->WriteParameterTable(file, driveKind, motorKind, annotated);
        file.WriteLine("");
    }
}
