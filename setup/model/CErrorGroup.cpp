#include "setup/model/CErrorGroup.h"

#include "setup/model/Helpers.h"

#include <algorithm>
#include <utility>

CErrorGroup::CErrorGroup(std::string name, std::string text, int32_t value, int32_t count)
    : m_Name(std::move(name)), m_Text(std::move(text)), m_Value(value),
      m_Count(std::clamp<int32_t>(count, 0, kMaxEntries))
{
}

int32_t CErrorGroup::GetEntryNumber(int index) const
{
    if (index < 0 || index >= m_Count)
        return -1;
    if (static_cast<size_t>(index) >= m_Entries.size())
        return 0;
    return static_cast<int32_t>(m_Entries[static_cast<size_t>(index)].number);
}

uint16_t CErrorGroup::GetEntryCode(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Entries.size())
        return 0;
    return m_Entries[static_cast<size_t>(index)].code;
}

std::string CErrorGroup::GetEntryText(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Entries.size())
        return {};
    return m_Entries[static_cast<size_t>(index)].text;
}

std::string CErrorGroup::GetTextOfCode(int code) const
{
    // Filled entries come first, so a match among them is the lowest one;
    // an unfilled entry of code 0 has the empty text anyway.
    for (const Entry& e : m_Entries)
        if (e.code == code)
            return e.text;
    return {};
}

bool CErrorGroup::HasCode(int code) const
{
    for (const Entry& e : m_Entries)
        if (e.code == code)
            return true;
    return code == 0 && m_Entries.size() < static_cast<size_t>(m_Count);
}

void CErrorGroup::ParseEntryLine(std::string line)
{
    if (m_Entries.size() >= static_cast<size_t>(m_Count))
        return;
    GetNextToken(line, ',');  // second field, not used
    Entry e;
    e.number = static_cast<uint32_t>(TextToInt(GetNextToken(line, ','), 10));
    e.code = TextToUShort(GetNextToken(line, ','), 10);
    e.text = GetNextToken(line, ',');
    m_Entries.push_back(std::move(e));
}

void CErrorGroupList::AddGroupLine(std::string line)
{
    std::string name = GetNextToken(line, ',');
    std::string text = GetNextToken(line, ',');
    int32_t value = TextToInt(GetNextToken(line, ','), 10);
    int32_t count = TextToInt(GetNextToken(line, ','), 10);
    m_Groups.push_back(std::make_unique<CErrorGroup>(std::move(name), std::move(text), value, count));
}

void CErrorGroupList::AddEntryLine(std::string line)
{
    std::string name = GetNextToken(line, ',');
    for (const auto& group : m_Groups) {
        if (group->GetName() == name) {
            group->ParseEntryLine(std::move(line));
            return;
        }
    }
}

const CErrorGroup* CErrorGroupList::FindByName(const std::string& name) const
{
    for (const auto& group : m_Groups)
        if (group->GetName() == name)
            return group.get();
    return nullptr;
}

const CErrorGroup* CErrorGroupList::FindByCode(int code) const
{
    for (const auto& group : m_Groups)
        if (group->HasCode(code))
            return group.get();
    return nullptr;
}

const CErrorGroup* CErrorGroupList::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Groups.size())
        return nullptr;
    return m_Groups[static_cast<size_t>(index)].get();
}
