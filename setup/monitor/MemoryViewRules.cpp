#include "setup/monitor/MemoryViewRules.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/core/NvTarvikInfo.h"

namespace {

constexpr const char* kMemoryVariable = "%V28";

std::string Hex(uint32_t value, int width)
{
    return win::FormatHex(value, true, width);
}

int CellSize(MemoryLayout layout)
{
    return layout == MemoryLayout::Bytes ? 1 : layout == MemoryLayout::Words ? 2 : 4;
}

// At most digits hexadecimal digits, blanks around allowed, nothing else.
std::optional<uint32_t> ReadHexValue(const std::string& text, size_t digits)
{
    const std::string trimmed = win::Trim(text);
    if (trimmed.empty() || trimmed.size() > digits)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : trimmed) {
        const int digit = win::HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// A decimal value of the cell's width: signed or unsigned readings of it.
std::optional<uint32_t> ReadDecimalValue(const std::string& text, int size)
{
    const std::optional<int64_t> value = win::ParseInt64(text);
    if (!value)
        return std::nullopt;
    const int64_t low = size == 4 ? INT32_MIN : -(int64_t{1} << (8 * size - 1));
    const int64_t high = (int64_t{1} << (8 * size)) - 1;
    if (*value < low || *value > high)
        return std::nullopt;
    return static_cast<uint32_t>(*value);
}

}  // namespace

std::string MemoryRequest(uint32_t address, int length)
{
    return Hex(address & 0xFFFF, 4) + Hex(address >> 16, 4) + Hex(1, 4) + Hex(static_cast<uint32_t>(length) & 0xFFFF, 4) +
           Hex(0, 4);
}

bool ParseMemoryReply(const std::string& text, std::vector<uint8_t>& data)
{
    data.resize(text.size() / 2);
    for (size_t i = 0; 4 * i < text.size(); ++i) {
        const std::optional<uint32_t> word =
            4 * i + 4 <= text.size() ? ReadHexValue(text.substr(4 * i, 4), 4) : std::nullopt;
        if (!word || text.substr(4 * i, 4).find(' ') != std::string::npos)
            return false;
        data[2 * i] = static_cast<uint8_t>(*word & 0xFF);
        data[2 * i + 1] = static_cast<uint8_t>(*word >> 8);
    }
    return true;
}

int MemoryColumnCount(MemoryLayout layout)
{
    return layout == MemoryLayout::Bytes ? 17 : layout == MemoryLayout::Words ? 5 : 3;
}

std::string FormatMemoryAddress(uint32_t address, bool hex)
{
    return hex ? Hex(address, 8) : win::FormatUnsigned(address);
}

std::string FormatMemoryCell(const std::vector<uint8_t>& data, int row, int column, MemoryLayout layout, bool hex)
{
    if (row < 0 || column < 1 || column >= MemoryColumnCount(layout))
        return std::string();
    const size_t rowStart = static_cast<size_t>(row) * kMemoryRowBytes;
    if (layout == MemoryLayout::Bytes) {
        const size_t at = rowStart + static_cast<size_t>(column <= 8 ? column - 1 : column - 9);
        if (at >= data.size())
            return std::string();
        const uint8_t b = data[at];
        if (column > 8)
            return b == 0 ? std::string(".") : std::string(1, static_cast<char>(b));
        return hex ? Hex(b, 2) : win::FormatInt(b);
    }
    const size_t size = static_cast<size_t>(CellSize(layout));
    const size_t at = rowStart + (static_cast<size_t>(column) - 1) * size;
    if (at + size > data.size())
        return std::string();
    uint32_t memoryOrder = 0;  // the first byte most significant
    uint32_t value = 0;        // the first byte least significant
    for (size_t i = 0; i < size; ++i) {
        memoryOrder = memoryOrder << 8 | data[at + i];
        value |= uint32_t{data[at + i]} << (8 * i);
    }
    if (hex)
        return Hex(memoryOrder, static_cast<int>(2 * size));
    return win::FormatInt(static_cast<int32_t>(value));
}

std::vector<std::vector<std::string>> BuildMemoryTable(uint32_t base, const std::vector<uint8_t>& data,
                                                       MemoryLayout layout, bool hexAddress, bool hexData)
{
    std::vector<std::vector<std::string>> rows;
    if (data.empty()) {
        rows.push_back({kUnreadAddress});
        return rows;
    }
    const int count = static_cast<int>(data.size() / kMemoryRowBytes);
    for (int r = 0; r < count; ++r) {
        std::vector<std::string> cells;
        cells.push_back(FormatMemoryAddress(base + static_cast<uint32_t>(r * kMemoryRowBytes), hexAddress));
        for (int c = 1; c < MemoryColumnCount(layout); ++c)
            cells.push_back(FormatMemoryCell(data, r, c, layout, hexData));
        rows.push_back(std::move(cells));
    }
    return rows;
}

int MemoryEditLimit(MemoryLayout layout, bool hexData)
{
    return hexData ? 2 * CellSize(layout) : 0;
}

std::optional<uint32_t> ReadMemoryAddress(const std::string& text, bool hex)
{
    if (hex)
        return ReadHexValue(text, 8);
    return win::ParseUnsigned(text);
}

std::optional<MemoryWrite> PlanMemoryEdit(uint32_t base, const std::vector<uint8_t>& data, MemoryLayout layout,
                                          bool hexData, int row, int column, const std::string& text)
{
    if (row < 0 || column < 1 || column >= MemoryColumnCount(layout) || text.empty())
        return std::nullopt;
    const size_t rowStart = static_cast<size_t>(row) * kMemoryRowBytes;
    MemoryWrite write;
    write.data = data;
    size_t offset = 0;  // of the word written, from the base
    const int size = CellSize(layout);
    if (layout == MemoryLayout::Bytes) {
        const int position = column <= 8 ? column : column - 8;  // 1-8
        const size_t at = rowStart + static_cast<size_t>(position - 1);
        uint32_t byte = 0;
        if (column > 8) {
            byte = static_cast<uint8_t>(text[0]);
        } else {
            const std::optional<uint32_t> value = hexData ? ReadHexValue(text, 2) : ReadDecimalValue(text, 1);
            if (!value)
                return std::nullopt;
            byte = *value;
        }
        offset = rowStart + static_cast<size_t>(position % 2 == 1 ? position - 1 : position - 2);
        if (offset + 2 > data.size())
            return std::nullopt;
        write.data[at] = static_cast<uint8_t>(byte);
    } else {
        const std::optional<uint32_t> value =
            hexData ? ReadHexValue(text, static_cast<size_t>(2 * size)) : ReadDecimalValue(text, size);
        if (!value)
            return std::nullopt;
        offset = rowStart + static_cast<size_t>((column - 1) * size);
        if (offset + static_cast<size_t>(size) > data.size())
            return std::nullopt;
        // Hexadecimal cells show the bytes in memory order, decimal cells the
        // first byte least significant: the edit is the inverse of the show.
        for (int i = 0; i < size; ++i) {
            const int shift = hexData ? 8 * (size - 1 - i) : 8 * i;
            write.data[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(*value >> shift);
        }
    }
    const bool wide = layout == MemoryLayout::Longs;
    write.addressVariable = wide ? "%V3" : "%V1";
    write.valueVariable = wide ? "%V7" : "%V5";
    write.address = base + static_cast<uint32_t>(offset);
    write.addressText = win::FormatUnsigned(write.address);
    uint32_t word = 0;
    for (int i = 0; i < (wide ? 4 : 2); ++i)
        word |= uint32_t{write.data[offset + static_cast<size_t>(i)]} << (8 * i);
    write.valueText = win::FormatInt(static_cast<int32_t>(word));
    return write;
}

int CoreMemoryAccess::ReadVar(int drive, const std::string& name, std::string& value)
{
    return NvTarvikInfo::ReadVar(drive, name, value, true);
}

int CoreMemoryAccess::WriteVar(int drive, const std::string& name, const std::string& value)
{
    return NvTarvikInfo::WriteVar(drive, name, value, true);
}

MemoryViewPresenter::MemoryViewPresenter(int drive, MemoryDriveAccess& access, MemoryViewEffects effects)
    : m_Drive(drive), m_Access(access), m_Effects(std::move(effects))
{
}

MemoryViewPresenter::BlockRead MemoryViewPresenter::ReadBlock(uint32_t address)
{
    if (m_Access.WriteVar(m_Drive, kMemoryVariable, MemoryRequest(address)) != 0)
        return BlockRead::Failed;
    std::string reply;
    if (m_Access.ReadVar(m_Drive, kMemoryVariable, reply) != 0)
        return BlockRead::Failed;
    m_Base = address;
    // A block parsed in part is a failed read: its bytes are shown with the
    // rest of the previous data, but never edited.
    return ParseMemoryReply(reply, m_Data) ? BlockRead::Whole : BlockRead::Partial;
}

bool MemoryViewPresenter::GoTo(uint32_t address, const std::string& title)
{
    m_Base = address;
    const BlockRead read = ReadBlock(address);
    m_ShownRead = read == BlockRead::Whole;
    // After a failed read the table keeps what it showed.
    if (read == BlockRead::Failed)
        return false;
    if (m_Effects.tableChanged)
        m_Effects.tableChanged();
    if (m_Effects.setTitle)
        m_Effects.setTitle(title);
    if (read == BlockRead::Partial)
        return false;
    m_TimerRunning = true;
    if (m_Effects.startTimer)
        m_Effects.startTimer();
    return true;
}

bool MemoryViewPresenter::GoToTypedAddress(const std::string& text)
{
    std::optional<uint32_t> address = ReadMemoryAddress(text, m_HexAddress);
    if (!address)
        return false;
    *address &= ~uint32_t{1};
    return GoTo(*address, m_HexAddress ? "0x" + FormatMemoryAddress(*address, true) : win::FormatUnsigned(*address));
}

bool MemoryViewPresenter::EditAddressCell(const std::string& text, bool connected)
{
    if (text.empty() || !connected)
        return false;
    std::optional<uint32_t> address = ReadMemoryAddress(text, m_HexAddress);
    if (!address)
        return false;
    *address &= ~uint32_t{1};
    if (*address == m_Base)
        return false;
    return GoTo(*address, m_HexAddress ? "0x" + FormatMemoryAddress(*address, true) : win::FormatUnsigned(*address));
}

bool MemoryViewPresenter::GoToSymbol(const std::string& name, uint32_t address)
{
    return GoTo(address, name);
}

void MemoryViewPresenter::Tick()
{
    if (m_InTick || !m_TimerRunning)
        return;
    m_InTick = true;
    const BlockRead read = ReadBlock(m_Base);
    m_ShownRead = read == BlockRead::Whole;
    if (read != BlockRead::Failed && m_Effects.tableChanged)
        m_Effects.tableChanged();
    if (read != BlockRead::Whole) {
        m_TimerRunning = false;
        if (m_Effects.stopTimer)
            m_Effects.stopTimer();
    }
    m_InTick = false;
}

void MemoryViewPresenter::SetLayout(MemoryLayout layout)
{
    m_Layout = layout;
    if (m_HexData)
        m_EditLimit = MemoryEditLimit(layout, true);
    if (m_Effects.tableChanged)
        m_Effects.tableChanged();
}

void MemoryViewPresenter::ToggleDataFormat()
{
    m_HexData = !m_HexData;
    m_EditLimit = MemoryEditLimit(m_Layout, m_HexData);
    if (m_Effects.tableChanged)
        m_Effects.tableChanged();
}

void MemoryViewPresenter::ToggleAddressFormat()
{
    m_HexAddress = !m_HexAddress;
    m_EditLimit = m_HexAddress ? 8 : 0;
    if (m_Effects.tableChanged)
        m_Effects.tableChanged();
}

MemoryEditResult MemoryViewPresenter::EditCell(int row, int column, const std::string& text, bool connected,
                                               int accessLevel)
{
    if (column == 0 || text.empty() || !connected || accessLevel < kMemoryEditLevel)
        return MemoryEditResult::Refused;
    if (!m_ShownRead) {
        if (m_Effects.editRefused)
            m_Effects.editRefused();
        return MemoryEditResult::NotRead;
    }
    const std::optional<MemoryWrite> write = PlanMemoryEdit(m_Base, m_Data, m_Layout, m_HexData, row, column, text);
    if (!write)
        return MemoryEditResult::Refused;
    if (m_Access.WriteVar(m_Drive, write->addressVariable, write->addressText) != 0)
        return MemoryEditResult::WriteFailed;
    if (m_Access.WriteVar(m_Drive, write->valueVariable, write->valueText) != 0)
        return MemoryEditResult::WriteFailed;
    return MemoryEditResult::Written;
}

std::vector<std::vector<std::string>> MemoryViewPresenter::Table() const
{
    return BuildMemoryTable(m_Base, m_Data, m_Layout, m_HexAddress, m_HexData);
}
