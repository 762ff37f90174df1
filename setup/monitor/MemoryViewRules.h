#pragma once
// The memory view without widgets: the %V28 block request and its reply,
// the table's cells in three layouts, the edit-to-write rule and the view's
// presenter (going to a block, the 1000 ms re-read, cell edits).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kMemoryBlockLength = 200;
inline constexpr int kMemoryRowBytes = 8;
// Cell edits write the controller's memory: at this access level and above.
inline constexpr int kMemoryEditLevel = 2;
inline constexpr const char* kUnreadAddress = "0x????????";

enum class MemoryLayout { Bytes = 0, Words = 1, Longs = 2 };

// "%04X" of the address's low and high words, 1, the length, 0.
std::string MemoryRequest(uint32_t address, int length = kMemoryBlockLength);
// data gets half the text's length in bytes; each 4-digit word gives its low
// byte, then its high byte. False at the first piece that is not four
// hexadecimal digits (the bytes after it keep their previous values).
bool ParseMemoryReply(const std::string& text, std::vector<uint8_t>& data);

int MemoryColumnCount(MemoryLayout layout);
std::string FormatMemoryAddress(uint32_t address, bool hex);
// The cell's text; empty outside the data.
std::string FormatMemoryCell(const std::vector<uint8_t>& data, int row, int column, MemoryLayout layout, bool hex);
// Rows of cells; empty data give the one row kUnreadAddress.
std::vector<std::vector<std::string>> BuildMemoryTable(uint32_t base, const std::vector<uint8_t>& data,
                                                       MemoryLayout layout, bool hexAddress, bool hexData);
// The edit limit of the table's cells (0: none).
int MemoryEditLimit(MemoryLayout layout, bool hexData);

// An address typed in the address format: "%8X" or "%u", the whole text.
std::optional<uint32_t> ReadMemoryAddress(const std::string& text, bool hex);

struct MemoryWrite {
    std::string addressVariable;  // %V1 or %V3
    std::string valueVariable;    // %V5 or %V7
    uint32_t address = 0;
    std::string addressText;      // "%u"
    std::string valueText;        // "%d": the 16- or 32-bit word at the address
    std::vector<uint8_t> data;    // the data with the edit made
};
// What an edit of the cell (row, column 1..) with text writes; nullopt when
// the text does not read or the cell lies outside the data.
std::optional<MemoryWrite> PlanMemoryEdit(uint32_t base, const std::vector<uint8_t>& data, MemoryLayout layout,
                                          bool hexData, int row, int column, const std::string& text);

class MemoryDriveAccess {
public:
    virtual ~MemoryDriveAccess() = default;
    virtual int ReadVar(int drive, const std::string& name, std::string& value) = 0;
    virtual int WriteVar(int drive, const std::string& name, const std::string& value) = 0;
};

class CoreMemoryAccess : public MemoryDriveAccess {
public:
    int ReadVar(int drive, const std::string& name, std::string& value) override;
    int WriteVar(int drive, const std::string& name, const std::string& value) override;
};

struct MemoryViewEffects {
    std::function<void()> startTimer;  // timer 125, 1000 ms
    std::function<void()> stopTimer;
    std::function<void(const std::string&)> setTitle;
    std::function<void()> tableChanged;
    std::function<void()> editRefused;  // the block shown was not read at its address
};

enum class MemoryEditResult { Written, Refused, NotRead, WriteFailed };

class MemoryViewPresenter {
public:
    MemoryViewPresenter(int drive, MemoryDriveAccess& access, MemoryViewEffects effects);

    // Command 32790 (the typed address), the edited address cell and the
    // symbol lists (an address used as it is).
    bool GoToTypedAddress(const std::string& text);
    bool EditAddressCell(const std::string& text, bool connected);
    bool GoToSymbol(const std::string& name, uint32_t address);
    void Tick();

    void SetLayout(MemoryLayout layout);
    void ToggleDataFormat();
    void ToggleAddressFormat();
    MemoryEditResult EditCell(int row, int column, const std::string& text, bool connected, int accessLevel);

    std::vector<std::vector<std::string>> Table() const;
    MemoryLayout Layout() const { return m_Layout; }
    bool HexData() const { return m_HexData; }
    bool HexAddress() const { return m_HexAddress; }
    int EditLimit() const { return m_EditLimit; }
    uint32_t Base() const { return m_Base; }
    const std::vector<uint8_t>& Data() const { return m_Data; }
    bool TimerRunning() const { return m_TimerRunning; }
    // The data shown were read whole at the base address; edits need it.
    bool ShownBlockRead() const { return m_ShownRead; }
    std::string TypedAddressStart() const { return m_HexAddress ? "00000000" : "0"; }

private:
    enum class BlockRead { Failed, Partial, Whole };
    BlockRead ReadBlock(uint32_t address);
    bool GoTo(uint32_t address, const std::string& title);

    int m_Drive = 0;
    MemoryDriveAccess& m_Access;
    MemoryViewEffects m_Effects;
    bool m_InTick = false;
    std::vector<uint8_t> m_Data;
    bool m_HexAddress = true;
    bool m_HexData = true;
    uint32_t m_Base = 0;
    MemoryLayout m_Layout = MemoryLayout::Longs;
    int m_EditLimit = 8;
    bool m_TimerRunning = false;
    bool m_ShownRead = false;
};
