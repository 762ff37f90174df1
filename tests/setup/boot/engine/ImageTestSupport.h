#pragma once
// Helpers of the image tests: Intel-HEX text built record by record with
// correct checksums, and an ImageContext that records what the reader does.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/numbers.h"
#include "setup/boot/engine/HexImage.h"

namespace imagetest {

inline std::string Hex2(uint32_t v) { return win::FormatHex(v & 0xFF, true, 2); }

// One record ":LLAAAATT<data>CC\n"; checksumDelta spoils the checksum.
inline std::string Record(uint8_t type, uint16_t address, const std::vector<uint8_t>& data, int checksumDelta = 0) {
    uint32_t sum = static_cast<uint32_t>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    std::string text = ":" + Hex2(static_cast<uint32_t>(data.size())) + win::FormatHex(address, true, 4) + Hex2(type);
    for (uint8_t b : data) {
        text += Hex2(b);
        sum += b;
    }
    text += Hex2((0x100u - (sum & 0xFF) + static_cast<uint32_t>(checksumDelta)) & 0xFF);
    return text + "\n";
}

// A data record of n bytes counting up from `first`.
inline std::string Data(uint16_t address, size_t n, uint8_t first = 0) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return Record(0, address, bytes);
}
inline std::string DataBytes(uint16_t address, std::string_view bytes) {
    return Record(0, address, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
inline std::string Linear(uint16_t page) { return Record(4, 0, {static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page)}); }
inline std::string Segment(uint16_t segment) {
    return Record(2, 0, {static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment)});
}
inline std::string End() { return ":00000001FF\n"; }

// Bytes as Intel-HEX data records of up to 16 bytes from address on, with
// an extended linear address record at the start of every 64 KiB page.
inline std::string ImageText(uint32_t address, std::string_view bytes) {
    std::string text;
    uint32_t page = 0xFFFFFFFF;
    for (size_t at = 0; at < bytes.size();) {
        uint32_t a = address + static_cast<uint32_t>(at);
        if ((a >> 16) != page) {
            page = a >> 16;
            text += Linear(static_cast<uint16_t>(page));
        }
        size_t n = std::min<size_t>({16, bytes.size() - at, 0x10000 - (a & 0xFFFF)});
        text += DataBytes(static_cast<uint16_t>(a & 0xFFFF), bytes.substr(at, n));
        at += n;
    }
    return text + End();
}

class RecordingImageContext : public boot::ImageContext {
public:
    std::string WorkingFolder() override { return folder; }
    bool DebugFlag() override { return debug; }
    void DebugLog(std::string_view text) override { log += text; }
    void Print(std::string_view text, int flags) override { prints.push_back({std::string(text), flags}); }
    void Fatal(const boot::ImageError& error) override { fatals.push_back(error); }
    void TraceFailure(unsigned place) override { traces.push_back(place); }
    boot::BootValue<std::string> ModuleList(int module, bool hlox2) override {
        askedModule = module;
        askedHlox2 = hlox2;
        if (moduleTableMissing)
            return boot::BootValue<std::string>::Failed(boot::BootResult::Fail(32, 110), moduleList);
        return boot::BootValue<std::string>::Ok(moduleList);
    }
    std::string ProgressCaption() override { return "Analysing"; }
    void StartProgress(std::string_view caption, int steps) override {
        starts.push_back(std::string(caption) + "/" + std::to_string(steps));
    }
    void StepProgress(std::string_view text) override { steps.push_back(std::string(text)); }
    void ClearProgress() override { ++clears; }

    struct Printed {
        std::string text;
        int flags = 0;
    };
    std::string folder;
    bool debug = false;
    std::string moduleList;
    bool moduleTableMissing = false;
    int askedModule = -1;
    bool askedHlox2 = false;
    std::string log;
    std::vector<Printed> prints;
    std::vector<boot::ImageError> fatals;
    std::vector<unsigned> traces;
    std::vector<std::string> starts;
    std::vector<std::string> steps;
    int clears = 0;
};

}  // namespace imagetest
