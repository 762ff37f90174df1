#pragma once
// Faults the simulated boot program injects on demand, named by the exchange
// they strike and what goes wrong in it. A test says
//   peer.Inject({Exchange::ImageLine, Fault::NoAnswer, .skip = 3});
// and the fourth image line the peer takes gets no answer.
//
// What each fault does, per exchange (a pair not listed is refused by
// FaultApplies and Inject):
//   every exchange   Late       the answer goes out `value` ms late
//                    DropLink   the peer hangs up as the exchange arrives
//                    NoAnswer   the exchange is taken in and neither answered
//                               nor acted on (a dropped line is not stored)
//   RamTest          Refuse     answered 0 (still testing)
//                    ErrorReport  answered 8 and the RAM error of the config
//                    WrongAnswer  answered 0x05 (neither 0, 1 nor 8)
//   SyncA, SyncAA    WrongAnswer  answered '?' in place of '3' / 0x55
//   Identification   WrongAnswer  reply byte 0 is 3, not 2
//                    ErrorReport  the reply reports a failed RAM test
//                    Refuse     the closing 0xA0 is 0xA1
//   Boot4Record      ErrorReport  answered 0x60; WrongAnswer  answered 0x33
//   ProtocolQuery    Refuse     answered 0x11 (no extended reply)
//   LoadCommand      Refuse     answered 0x11; WrongAnswer  the echo's version
//                               is `value` (0: the image version + 0x100)
//   RegionHandshake  Refuse     answered 0x11 in place of 0x12
//   RegionTable      Refuse     answered 0x10 (the table is not kept)
//   SegmentRequest   Refuse     answered 0x10; WrongAnswer  0x2C with the next
//                               segment number
//   ImageLine        Refuse     answered 0x10 (not stored)
//   EndOfSegment     Refuse     0x11 and then 0x10 in place of 0x12
//   BurnCommand      Refuse     answered 0x12; WrongAnswer  'D' with other segments
//   Burn (one per segment burnt)
//                    ErrorReport  a burn error report of kind `value` in place
//                               of '#' (the segment is not burnt)
//                    WrongAnswer  '#' with a segment the PC did not list
//                    Refuse     0x11 in place of '#'
//                    NoAnswer   no burn start ''' at all
//   ChecksumRequest  Refuse     0x10 in place of 0x11
//                    ErrorReport  0x11 and then 0x10 in place of 0x12
//   EraseRequest     Refuse     answered 0x10 (block not acknowledged)
//                    WrongAnswer  0x27 with the next block number
//   Erase            ErrorReport  an erase error report of kind `value` (1-3,
//                               other values as they are; the block keeps its data)
//                    WrongAnswer  answered 0x11 (neither 0x12 nor a report)
//   MemoryRecord     WrongChecksum  the record goes out with a wrong checksum
//                    Noise      three stray bytes go out before the ':'
//   ModuleStart      Refuse     answered 0x10; WrongAnswer  0x2C 0x00
//   ModuleClose      Refuse     0x11 in place of the 0x12 that closes a file
//   WindowOpen       Refuse     answered 0x10 in place of 0x2C
//   WindowErase      ErrorReport  the extended answer carries status 1
//   DataRecord       Refuse     answered 0x10 (not stored)
//   ChunkEnd         Refuse     answered 0x10
//   ChunkCommit      ErrorReport  the extended answer carries status 1 (not written)
//   Recapture        (NoAnswer, Late and DropLink only)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bootsim {

// The exchanges of the boot protocol, as the drive sees them.
enum class Exchange {
    Capture,          // 0x00 -> the capture code
    RamTest,          // 'B' -> 0 (busy), 1 (passed) or 8 and seven error bytes
    SyncA,            // 'A' -> '3'
    SyncAA,           // 0xAA -> 0x55
    Identification,   // option byte -> count, reply, then 0xA0
    Boot4Record,      // one Boot_4.hex record -> 0x10
    ProtocolQuery,    // 0x12 -> 1A 05 status 00 version
    LoadCommand,      // 'E' v v t -> 'E' v v t
    RegionHandshake,  // 2F A6 -> 0x12
    RegionTable,      // 1A L count index value pairs checksum -> 0x11
    SegmentRequest,   // 2B s or 2E s -> 2C s
    ImageLine,        // a record inside a segment (also a module's) -> 0x11
    EndOfSegment,     // 3A 00 00 00 01 AD -> 0x11, 0x12
    BurnCommand,      // 'M' s s s -> 'D' s s s
    Burn,             // per segment: ''' s, 0x12, '#' s
    ChecksumRequest,  // 2F A4 -> 0x11, 0x12
    EraseRequest,     // 29 b -> 27 b
    Erase,            // 0x12 -> 0x12 or an erase error report
    MemoryRecord,     // a read request, 0x11 or 0x10 -> one binary record
    ModuleStart,      // 2B FF -> 2C FF
    ModuleClose,      // the 0x12 after a module file
    WindowOpen,       // B1 -> 2C handle
    WindowErase,      // 70 -> 1A 06 00 00 00 00
    DataRecord,       // a chunk's data record -> 0x11
    ChunkEnd,         // the chunk's end record -> 0x12
    ChunkCommit,      // B0 -> 1A 07 00 00 00 00 last
    Closing,          // 0x16 -> 0x12
    Recapture,        // 2F A0 -> 2F A1
};

enum class Fault {
    NoAnswer,
    Refuse,
    WrongAnswer,
    WrongChecksum,
    ErrorReport,
    Noise,
    Late,
    DropLink,
};

inline constexpr int kForever = -1;

struct FaultRule {
    Exchange at = Exchange::Capture;
    Fault fault = Fault::NoAnswer;
    int skip = 0;        // occurrences of the exchange that pass first
    int times = 1;       // occurrences struck after those; kForever: every one
    uint32_t value = 0;  // Late: milliseconds; ErrorReport: the report's kind; LoadCommand: the version
};

const char* ExchangeName(Exchange exchange);
const char* FaultName(Fault fault);
std::optional<Exchange> ExchangeByName(std::string_view name);
std::optional<Fault> FaultByName(std::string_view name);
bool FaultApplies(Exchange exchange, Fault fault);
// "ImageLine:NoAnswer", "Burn:ErrorReport:0:1:2" (exchange:fault[:skip[:times[:value]]],
// times -1 for ever); empty when the text names no applicable rule.
std::optional<FaultRule> ParseFaultRule(std::string_view text);
std::string DescribeFaultRule(const FaultRule& rule);

// The rules in force and how often each has met its exchange.
class FaultBook {
public:
    // False (and nothing added) when the fault does not apply to the exchange
    // or the counts are negative.
    bool Add(const FaultRule& rule);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }

    // Counts one occurrence of the exchange for every rule of it; the first
    // rule (in the order added) whose turn it is strikes.
    std::optional<FaultRule> Strike(Exchange exchange);
    // How often the rule added at this index has struck.
    int Struck(size_t index) const;
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        FaultRule rule;
        int seen = 0;
        int struck = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace bootsim
