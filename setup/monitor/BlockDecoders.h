#pragma once
// Values cut out of the drive's answers.
//
// A block answer of %V28 is its memory from the block's first address on as
// 4-digit hexadecimal words, each word two bytes: its low byte first in
// memory. A member at byte offset d of the block is read from those bytes,
// least significant first, which for an even offset is the word at
// characters 2d to 2d+3 and, for a 32-bit member, the word after it as its
// high word (the drive sends the low word first).
//
// PLC types: 01 the bit (element - 1) mod 16 of its word, "1" or "0"; 02 the
// byte, unsigned; 03 a signed 16-bit and 04 a signed 32-bit number. Motion
// controller variables are signed 32-bit numbers in ten-thousandths, shown
// with four decimals. A member the answer does not cover whole, or covers
// with a word that is not hexadecimal, and a PLC type without a form, show
// kUnknownValue.
#include "setup/monitor/MonitorResources.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kUnknownValue = "?";

class BlockAnswer {
public:
    explicit BlockAnswer(std::string_view text);
    // bytes (1-4) from offset, least significant first; none when one of
    // them is missing.
    std::optional<uint32_t> Little(uint64_t offset, uint32_t bytes) const;
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<std::optional<uint8_t>> m_Bytes;
};

std::string PlcValueText(const BlockAnswer& answer, uint64_t offset, const CMonitorRes& resource);
std::string McValueText(const BlockAnswer& answer, uint64_t offset);

struct BlockValue {
    int resource;  // index in the table = the entry's position of its kind
    std::string text;
};
// Every member of the block that holds resource i, in key order, with its
// value in answer.
std::vector<BlockValue> ShowPlcBlock(const CMonitorResPlc& table, int resource, std::string_view answer);
std::vector<BlockValue> ShowMcBlock(const CMonitorResMc& table, int resource, std::string_view answer);

// %V60 .. %V69: the drive's slots of 64-bit doubles ("%V" and the number).
bool IsDoubleSlotName(std::string_view mnemonic);
// The slot's text, 1-16 hexadecimal digits of the double's bits, shown as
// "%g"; "" when it is no such text.
std::string DoubleSlotText(std::string_view value);
// The 16 lower-case hexadecimal digits of the bits of value.
std::string DoubleSlotValue(double value);
