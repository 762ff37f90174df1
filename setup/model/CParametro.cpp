#include "setup/model/CParametro.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "platform/win/textfile.h"

#include <algorithm>

CParametro::CParametro(const DataFields& fields, bool hasSets, bool savedInParTable)
    : CData(fields), m_HasSets(hasSets), m_NumberOfSets(hasSets ? kMaxSets : 1), m_SavedInParTable(savedInParTable)
{
}

std::string CParametro::GetMnemonic(char groupLetter, int set) const
{
    std::string mnemonic{groupLetter, GetKindLetter()};
    mnemonic += win::FormatUnsigned(GetNumber());
    if (m_HasSets && set >= 0) {
        mnemonic += '.';
        mnemonic += win::FormatInt(set);
    }
    return mnemonic;
}

int CParametro::WriteIndex(int set) const
{
    if (!m_HasSets)
        return 0;
    return IsValidSet(set) ? set : -1;
}

int CParametro::ClampSetCount(int count) const
{
    if (!m_HasSets)
        return 1;
    return std::clamp(count, 1, kMaxSets);
}

std::string CParametro::GetValueText(bool, int) const
{
    return std::string();
}

std::string CParametro::GetSecondValueText(bool, int) const
{
    return std::string();
}

std::string CParametro::GetMinText() const
{
    return std::string();
}

std::string CParametro::GetMaxText() const
{
    return std::string();
}

std::string CParametro::GetRangeText(const std::string&) const
{
    return std::string();
}

std::string CParametro::GetExtraText() const
{
    return std::string();
}

void CParametro::SetValueText(const std::string&, bool, int) {}

void CParametro::SetSecondValueText(const std::string&, bool, int) {}

int CParametro::SetNumberOfSets(int)
{
    return m_NumberOfSets;
}

bool CParametro::ValidateText(const std::string&) const
{
    return true;
}

bool CParametro::ValidateRawText(const std::string&) const
{
    return true;
}

void CParametro::WriteTableLines(win::TextWriter&, char, bool) const {}

void CParametro::SetListedTextsFromLine(const std::string&) {}

void CParametro::SetListedTexts(const std::vector<std::string>&) {}

void CParametro::WriteTableText(win::TextWriter& file, char groupLetter, bool annotated) const
{
    if (!annotated) {
        // Every set the parameter can hold, whatever its current number of sets.
        const int lines = m_HasSets ? kMaxSets : 1;
        for (int set = 0; set < lines; ++set)
            file.WriteLine(GetMnemonic(groupLetter, set) + " " + TableValue(set));
        return;
    }
    if (m_HasSets && m_NumberOfSets > 1) {
        file.WriteLine(GetName());
        for (int set = 0; set < m_NumberOfSets; ++set)
            file.WriteLine("\t" + GetMnemonic(groupLetter, set) + " = " + TableValue(set) + TableAnnotation(set));
        return;
    }
    std::string line = GetMnemonic(groupLetter, 0) + " = " + TableValue(0) + TableAnnotation(0);
    constexpr size_t kNameColumn = 32;
    if (line.size() < kNameColumn)
        line.append(kNameColumn - line.size(), ' ');
    file.WriteLine(line + GetName());
}

std::string CParametro::TableValue(int) const
{
    return std::string();
}

std::string CParametro::TableAnnotation(int) const
{
    return std::string();
}
