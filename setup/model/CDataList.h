#pragma once
// The owning list of one kind of descriptor item (parameters or variables):
// lookups by number and kind letter, by name, and counts by level and kind.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/text.h"

template <typename Item>
class CDataList {
public:
    CDataList() = default;
    CDataList(const CDataList&) = delete;
    CDataList& operator=(const CDataList&) = delete;

    // Takes ownership; a null item is ignored (false).
    bool Append(std::unique_ptr<Item> item)
    {
        if (!item)
            return false;
        m_Items.push_back(std::move(item));
        return true;
    }

    // The first item with that number, whatever its kind letter.
    Item* FindByNumber(uint16_t number) const
    {
        for (const auto& item : m_Items)
            if (item->GetNumber() == number)
                return item.get();
        return nullptr;
    }

    // The first item with that kind letter and number.
    Item* Find(char kindLetter, uint16_t number) const
    {
        for (const auto& item : m_Items)
            if (item->GetNumber() == number && item->GetKindLetter() == kindLetter)
                return item.get();
        return nullptr;
    }

    // The next item whose upper-cased name contains the upper-cased text;
    // with afterItem the search starts behind the first item numbered
    // afterNumber (none: nothing is found).
    Item* FindNextByName(const std::string& text, bool afterItem, uint16_t afterNumber) const
    {
        auto from = m_Items.begin();
        if (afterItem) {
            from = std::find_if(m_Items.begin(), m_Items.end(),
                                [afterNumber](const auto& item) { return item->GetNumber() == afterNumber; });
            if (from == m_Items.end())
                return nullptr;
            ++from;
        }
        const std::string wanted = win::Cp1252Upper(text);
        for (auto it = from; it != m_Items.end(); ++it)
            if (win::Cp1252Upper((*it)->GetName()).find(wanted) != std::string::npos)
                return it->get();
        return nullptr;
    }

    Item* GetAt(int index) const
    {
        if (index < 0 || index >= GetSize())
            return nullptr;
        return m_Items[static_cast<size_t>(index)].get();
    }

    int GetSize() const { return static_cast<int>(m_Items.size()); }

    // motorKind 3: every item; else those with level <= accessLevel for the motor kind.
    int GetCount(int motorKind, int accessLevel) const
    {
        if (motorKind == 3)
            return GetSize();
        return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(), [&](const auto& item) {
            return item->GetAccessLevel() <= accessLevel && item->IsForMotorKind(motorKind);
        }));
    }

    int GetCountFor(int driveKind, int motorKind, int accessLevel) const
    {
        return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(), [&](const auto& item) {
            return item->GetAccessLevel() <= accessLevel && item->IsForMotorKind(motorKind) &&
                   item->IsForDriveKind(driveKind);
        }));
    }

    void RemoveAll() { m_Items.clear(); }

protected:
    ~CDataList() = default;

    std::vector<std::unique_ptr<Item>> m_Items;
};
