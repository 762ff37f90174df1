#include "setup/monitor/MonitorResources.h"

#include "platform/vcom/NativeMessages.h"
#include "platform/win/numbers.h"

#include <algorithm>

// A block's answer, two hexadecimal digits a byte, fits one value of the link.
static_assert(kMaxBlockAnswerBytes * 2 <= vcom::native::kMaxValueBytes && kMaxBlockAnswerBytes % 4 == 0);

namespace {

bool IsHexText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return win::HexDigitValue(c) >= 0; });
}

uint32_t HexValue(std::string_view text)
{
    return win::ParseUnsigned(text, 16).value_or(0);
}

std::string Hex4(uint32_t value)
{
    return win::FormatHex(value & 0xFFFF, true, 4);
}

}  // namespace

// ---- Option words -----------------------------------------------------------------

uint32_t OptionRecord::Address() const
{
    return (HexValue(addressHigh) << 16) | HexValue(addressLow);
}

uint32_t OptionRecord::Count() const
{
    return HexValue(count);
}

uint32_t OptionRecord::Size() const
{
    return HexValue(size);
}

size_t OptionRecordCount(std::string_view optionText)
{
    return optionText.size() <= kOptionHeadChars ? 0 : (optionText.size() - kOptionHeadChars) / kOptionRecordChars;
}

std::optional<OptionRecord> FindOptionRecord(std::string_view optionText, int id)
{
    const size_t records = OptionRecordCount(optionText);
    for (size_t r = 0; r < records; ++r) {
        std::string_view record = optionText.substr(kOptionHeadChars + r * kOptionRecordChars, kOptionRecordChars);
        if (!IsHexText(record) || static_cast<int>(HexValue(record.substr(2, 2))) != id)
            continue;
        OptionRecord found;
        found.type = record.substr(0, 2);
        found.id = record.substr(2, 2);
        found.addressLow = record.substr(4, 4);
        found.addressHigh = record.substr(8, 4);
        found.count = record.substr(12, 4);
        found.size = record.substr(16, 4);
        return found;
    }
    return std::nullopt;
}

// ---- One resource -------------------------------------------------------------------

bool CMonitorRes::Parse(const std::string& optionText, int id, int element)
{
    *this = CMonitorRes();
    std::optional<OptionRecord> record = FindOptionRecord(optionText, id);
    if (!record || element < 1 || static_cast<uint32_t>(element) > record->Count())
        return false;
    m_Id = record->id;
    m_Type = record->type;
    m_ElementCount = record->count;
    m_ElementSize = record->size;
    m_Element = Hex4(static_cast<uint32_t>(element));
    const uint64_t index = static_cast<uint64_t>(element) - 1;
    const uint64_t offset = m_Type == "01" ? (index / 16) * 2 : index * record->Size();
    // Addresses wrap at 32 bits, as the controller's do.
    const uint32_t address = static_cast<uint32_t>(record->Address() + offset);
    m_AddressHigh = Hex4(address >> 16);
    m_AddressLow = Hex4(address);
    m_Found = true;
    return true;
}

std::string CMonitorRes::GetSingleReadRequest() const
{
    std::string size;
    if (m_Type == "01" || m_Type == "03")
        size = "0002";
    else if (m_Type == "02")
        size = "0001";
    else if (m_Type == "04")
        size = "0004";
    return m_AddressLow + m_AddressHigh + "0001" + size + m_ElementSize;
}

uint32_t CMonitorRes::Address() const
{
    return (HexValue(m_AddressHigh) << 16) | HexValue(m_AddressLow);
}

int CMonitorRes::ElementNumber() const
{
    return static_cast<int>(HexValue(m_Element));
}

int CMonitorRes::IdNumber() const
{
    return static_cast<int>(HexValue(m_Id));
}

int CMonitorRes::TypeNumber() const
{
    return static_cast<int>(HexValue(m_Type));
}

uint32_t CMonitorRes::MemberBytes() const
{
    if (m_Type == "01" || m_Type == "03")
        return 2;
    if (m_Type == "04")
        return 4;
    return 1;
}

// ---- Tables -----------------------------------------------------------------------------

void CMonitorResTable::RemoveAll()
{
    m_Resources.clear();
    m_Requests.clear();
    m_BlockOf.clear();
    m_Order.clear();
}

const CMonitorRes* CMonitorResTable::Find(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return &m_Resources[static_cast<size_t>(i)];
}

CMonitorRes CMonitorResTable::GetAt(int i) const
{
    const CMonitorRes* resource = Find(i);
    return resource ? *resource : CMonitorRes();
}

int CMonitorResTable::BlockOf(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_BlockOf.size())
        return -1;
    return m_BlockOf[static_cast<size_t>(i)];
}

int CMonitorResTable::GetRequest(std::string& out, int i) const
{
    out.clear();
    const int block = BlockOf(i);
    if (block < 0 || static_cast<size_t>(block) >= m_Requests.size())
        return 0;
    out = m_Requests[static_cast<size_t>(block)];
    return 1;
}

std::vector<int> CMonitorResTable::MembersOf(int block) const
{
    std::vector<int> members;
    for (int i : m_Order)
        if (BlockOf(i) == block)
            members.push_back(i);
    return members;
}

uint32_t CMonitorResTable::BlockAddress(int block) const
{
    for (int i : m_Order)
        if (BlockOf(i) == block)
            return m_Resources[static_cast<size_t>(i)].Address();
    return 0;
}

void CMonitorResTable::BuildRequests()
{
    m_Order.clear();
    m_Requests.clear();
    m_BlockOf.assign(m_Resources.size(), -1);

    std::vector<uint64_t> keys;
    for (int i = 0; i < GetCount(); ++i) {
        const CMonitorRes& resource = m_Resources[static_cast<size_t>(i)];
        if (!resource.IsFound())
            continue;
        const uint64_t key = Key(resource);
        // In front of the resources that already carry the key.
        const auto at = std::lower_bound(keys.begin(), keys.end(), key);
        m_Order.insert(m_Order.begin() + (at - keys.begin()), i);
        keys.insert(at, key);
    }

    int block = -1;
    const CMonitorRes* first = nullptr;
    uint64_t firstKey = 0;
    uint64_t lastEnd = 0;
    for (size_t n = 0; n < m_Order.size(); ++n) {
        const CMonitorRes& resource = m_Resources[static_cast<size_t>(m_Order[n])];
        const uint64_t key = keys[n];
        const uint64_t end = EndOf(resource);
        const bool joins = first && key <= firstKey + Span() &&
                           BlockBytes(firstKey, std::max(lastEnd, end)) <= m_MaxBlockBytes;
        if (!joins) {
            if (first)
                m_Requests.push_back(Request(*first, firstKey, lastEnd));
            ++block;
            first = &resource;
            firstKey = key;
            lastEnd = end;
        } else {
            lastEnd = std::max(lastEnd, end);
        }
        m_BlockOf[static_cast<size_t>(m_Order[n])] = block;
    }
    if (first)
        m_Requests.push_back(Request(*first, firstKey, lastEnd));
}

// ---- Motion controller: element numbers ------------------------------------------------------

uint64_t CMonitorResMc::Key(const CMonitorRes& resource) const
{
    return static_cast<uint64_t>(resource.ElementNumber());
}

uint64_t CMonitorResMc::EndOf(const CMonitorRes& resource) const
{
    return Key(resource) + 1;
}

uint64_t CMonitorResMc::BlockBytes(uint64_t firstKey, uint64_t lastEnd) const
{
    return (lastEnd - firstKey) * kElementBytes;
}

std::string CMonitorResMc::Request(const CMonitorRes& first, uint64_t firstKey, uint64_t lastEnd) const
{
    return first.GetRequestAddress() + Hex4(static_cast<uint32_t>(lastEnd - firstKey)) + "0004" + "000A";
}

// ---- PLC: addresses ----------------------------------------------------------------------------

uint64_t CMonitorResPlc::Key(const CMonitorRes& resource) const
{
    return resource.Address();
}

uint64_t CMonitorResPlc::EndOf(const CMonitorRes& resource) const
{
    return Key(resource) + resource.MemberBytes();
}

uint64_t CMonitorResPlc::BlockBytes(uint64_t firstKey, uint64_t lastEnd) const
{
    return (lastEnd - firstKey + 3) / 4 * 4;
}

std::string CMonitorResPlc::Request(const CMonitorRes& first, uint64_t firstKey, uint64_t lastEnd) const
{
    return first.GetRequestAddress() + Hex4(static_cast<uint32_t>(BlockBytes(firstKey, lastEnd) / 4)) + "0004" +
           "0004";
}
