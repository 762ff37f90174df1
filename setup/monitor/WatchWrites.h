#pragma once
// What a value typed into a watch row writes, by the kind of its entry.
//
//   drive variable   its raw text by the variable's conversion, by name on
//                    the entry's axis; refused when empty, invalid or the
//                    variable is read-only
//   typed name       the text as typed; %V60-%V69 the 16 hexadecimal digits
//                    of the double's bits, refused when it is no number
//   motion control   the number x 10000, truncated, through the 32-bit
//                    channel (%V3 address, %V7 value); refused when it is no
//                    number or outside +-2147483647
//   PLC 04           the number truncated, 32-bit channel, +-2147483647
//   PLC 03           the low 16 bits of the truncated number, 16-bit channel
//                    (%V1, %V5), +-32767
//   PLC 01           0 or 1 only: the word that holds the bit is read first
//                    (the resource's single read), the bit set or cleared,
//                    the word written back through the 16-bit channel
//   other PLC types  nothing
// The address of a memory write is the resource's 32-bit address in decimal.
// A refused value shows string 50500 and writes nothing.
#include "setup/monitor/MonitorResources.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CVariable;

struct MemoryWrite {
    int width = 0;  // 0: %V1 and %V5 (16 bits), 1: %V3 and %V7 (32 bits)
    std::string address;
    std::string value;
    bool operator==(const MemoryWrite&) const = default;
};
using VariableWrite = std::pair<std::string, std::string>;
// The two writes of the channel, address first.
std::vector<VariableWrite> ChannelWrites(const MemoryWrite& write);

struct WatchWritePlan {
    bool refused = false;                  // string 50500; nothing is written
    std::optional<std::string> nameValue;  // WriteVar of the entry's name
    std::optional<MemoryWrite> memory;     // WriteChannel on the sheet's drive
    std::optional<int> bit;                // 0 or 1: read the word first, then PlcBitWrite
    bool WritesNothing() const { return !refused && !nameValue && !memory && !bit; }
};

WatchWritePlan PlanVariableWrite(const CVariable& variable, const std::string& text);
WatchWritePlan PlanTypedNameWrite(const std::string& mnemonic, const std::string& text);
WatchWritePlan PlanMcWrite(const CMonitorRes& resource, const std::string& text);
WatchWritePlan PlanPlcWrite(const CMonitorRes& resource, const std::string& text);
// The write of a bit once its word was read (the answer of the resource's
// single read: one 4-digit word). None when the answer is no such word.
std::optional<MemoryWrite> PlcBitWrite(const CMonitorRes& resource, const std::string& wordAnswer, int bit);
// Whether the entry's kind can take a value at all (PLC types 01, 03, 04;
// every motion-controller variable).
bool IsWritablePlcType(const CMonitorRes& resource);
