#pragma once
// The address map of the drive's option words and the watch's block reads.
//
// An option word (GV36 for the motion controller, GV35 for the programmable
// logic) holds 8 characters of its own, then records of 20 hexadecimal
// characters: type (2), resource id (2), base address low word (4) and high
// word (4), element count (4), element size in bytes (4). Types: "01" one bit
// of a 16-bit word, "02" a byte, "03" a signed 16-bit word, "04" a signed
// 32-bit word. The motion controller's variables are the elements of record
// 0x1E; the PLC's resources those of the records of kinds 1-13.
//
// CMonitorResMc and CMonitorResPlc hold one resolved element per watch entry
// of their kind (index = the entry's position), sort them and group them into
// as few block reads of %V28 as they can: a block request is five 4-digit
// hexadecimal words, address low and high, count, element size, and 000A
// (motion controller) or 0004 (PLC).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMcOptionRecordId = 0x1E;
// Characters of an option word before its first record, and of a record.
inline constexpr size_t kOptionHeadChars = 8;
inline constexpr size_t kOptionRecordChars = 20;

struct OptionRecord {
    std::string type;         // characters 0-1
    std::string id;           // 2-3
    std::string addressLow;   // 4-7
    std::string addressHigh;  // 8-11
    std::string count;        // 12-15
    std::string size;         // 16-19

    uint32_t Address() const;
    uint32_t Count() const;
    uint32_t Size() const;
};
// The first record of id in an option word. Only whole records of 20
// hexadecimal digits count; the search ends with the text, so a word
// without the record (another firmware, a reply cut short) gives none.
std::optional<OptionRecord> FindOptionRecord(std::string_view optionText, int id);
// The whole records of an option word, in order (records that are not 20
// hexadecimal digits included, as the drive sent them).
size_t OptionRecordCount(std::string_view optionText);

// The largest block one read carries: the answer, two hexadecimal digits a
// byte, must fit one value of the link (1023 characters), in whole 32-bit
// words.
inline constexpr uint32_t kMaxBlockAnswerBytes = 508;

class CMonitorRes {
public:
    CMonitorRes() = default;
    CMonitorRes(const CMonitorRes&) = default;
    CMonitorRes& operator=(const CMonitorRes&) = default;
    virtual ~CMonitorRes() = default;

    // Resolves element (1-based) of the record of id. False, and the
    // resource left not found, when the word holds no such record or the
    // element is outside 1..its count: such an entry is never read or
    // written. The address is the base plus the offset in 32-bit
    // arithmetic: for type 01 two bytes per 16 elements, otherwise the
    // element size per element.
    bool Parse(const std::string& optionText, int id, int element);
    bool IsFound() const { return m_Found; }

    std::string GetType() const { return m_Type; }
    std::string GetElement() const { return m_Element; }
    std::string GetId() const { return m_Id; }
    std::string GetElementSize() const { return m_ElementSize; }
    std::string GetElementCount() const { return m_ElementCount; }
    // High word then low word: 8 hexadecimal digits.
    std::string GetAddress() const { return m_AddressHigh + m_AddressLow; }
    // Low word then high word, as a read request names it.
    std::string GetRequestAddress() const { return m_AddressLow + m_AddressHigh; }
    // The request that reads this one element: address, 0001, a size code
    // by type (01 and 03: 0002, 02: 0001, 04: 0004, other: none) and the
    // element size.
    std::string GetSingleReadRequest() const;

    uint32_t Address() const;
    int ElementNumber() const;
    int IdNumber() const;
    int TypeNumber() const;
    // The bytes the element takes in memory: 2 for a bit's word and a 16-bit
    // word, 1 for a byte, 4 for a 32-bit word, 1 for a type without a form.
    uint32_t MemberBytes() const;

private:
    bool m_Found = false;
    std::string m_ElementSize;
    std::string m_ElementCount;
    std::string m_Element;
    std::string m_AddressHigh;
    std::string m_AddressLow;
    std::string m_Type;
    std::string m_Id;
};

class CMonitorResTable {
public:
    virtual ~CMonitorResTable() = default;

    void Add(const CMonitorRes& resource) { m_Resources.push_back(resource); }
    int GetCount() const { return static_cast<int>(m_Resources.size()); }
    // Empties the resources and the blocks.
    void RemoveAll();
    // A copy of resource i; a resource not found outside the table.
    CMonitorRes GetAt(int i) const;
    const CMonitorRes* Find(int i) const;
    // The request of resource i's block: 1, or 0 (out empty) when i is no
    // resource of the table or it has no block (not found).
    int GetRequest(std::string& out, int i) const;
    // Sorts the found resources by key (an equal key goes in front of those
    // that already carry it) and groups them into blocks along that order.
    void BuildRequests();

    // The block of resource i; -1 when it has none.
    int BlockOf(int i) const;
    const std::vector<int>& Order() const { return m_Order; }
    const std::vector<std::string>& Requests() const { return m_Requests; }
    // The resources of block b in key order.
    std::vector<int> MembersOf(int block) const;
    // The first address of block b (its first member's); 0 for no block.
    uint32_t BlockAddress(int block) const;

protected:
    explicit CMonitorResTable(uint32_t maxBlockBytes) : m_MaxBlockBytes(maxBlockBytes) {}
    virtual uint64_t Key(const CMonitorRes& resource) const = 0;
    // A member with key k may join a block whose first key is first.
    virtual uint64_t Span() const = 0;
    // The block's memory from its first member to the end of its members.
    virtual uint64_t BlockBytes(uint64_t firstKey, uint64_t lastEnd) const = 0;
    // Where a member ends, in key units.
    virtual uint64_t EndOf(const CMonitorRes& resource) const = 0;
    virtual std::string Request(const CMonitorRes& first, uint64_t firstKey, uint64_t lastEnd) const = 0;

private:
    uint32_t m_MaxBlockBytes;
    std::vector<CMonitorRes> m_Resources;
    std::vector<std::string> m_Requests;
    std::vector<int> m_BlockOf;
    std::vector<int> m_Order;
};

// Motion-controller variables: 32-bit elements keyed by element number; a
// block holds elements within 62 of its first, counted in elements.
class CMonitorResMc : public CMonitorResTable {
public:
    static constexpr uint32_t kSpanElements = 62;
    static constexpr uint32_t kElementBytes = 4;
    explicit CMonitorResMc(uint32_t maxBlockBytes = kMaxBlockAnswerBytes) : CMonitorResTable(maxBlockBytes) {}

protected:
    uint64_t Key(const CMonitorRes& resource) const override;
    uint64_t Span() const override { return kSpanElements; }
    uint64_t BlockBytes(uint64_t firstKey, uint64_t lastEnd) const override;
    uint64_t EndOf(const CMonitorRes& resource) const override;
    std::string Request(const CMonitorRes& first, uint64_t firstKey, uint64_t lastEnd) const override;
};

// PLC resources keyed by address; a block holds resources whose address is
// within 800 bytes of its first, counted in 32-bit words that cover its last
// member whole.
class CMonitorResPlc : public CMonitorResTable {
public:
    static constexpr uint32_t kSpanBytes = 800;
    explicit CMonitorResPlc(uint32_t maxBlockBytes = kMaxBlockAnswerBytes) : CMonitorResTable(maxBlockBytes) {}

protected:
    uint64_t Key(const CMonitorRes& resource) const override;
    uint64_t Span() const override { return kSpanBytes; }
    uint64_t BlockBytes(uint64_t firstKey, uint64_t lastEnd) const override;
    uint64_t EndOf(const CMonitorRes& resource) const override;
    std::string Request(const CMonitorRes& first, uint64_t firstKey, uint64_t lastEnd) const override;
};
