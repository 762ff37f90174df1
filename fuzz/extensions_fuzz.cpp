// Arbitrary bytes as lines of the extension table and as a motor file.
// Besides not crashing, each checks what it promises: an entry read from a
// line has a trimmed extension and description without ',' and flag 6 clear;
// a filter into a buffer of any size never passes its end and is a prefix of
// the whole filter made of whole entries; a motor code is a blank-free
// nonempty piece of its line and a version at most five characters; the
// motor file's catalogue holds one motor per motor line.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/text.h"
#include "setup/core/Extensions.h"
#include "setup/core/MotorFileMarkers.h"
#include "setup/model/CMotor.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("extensions", "TMP.TMP");
    return scratch;
}

bool IsTrimmed(const std::string& text)
{
    return !text.empty() && !win::IsBlank(text.front()) && !win::IsBlank(text.back());
}

void CheckEntry(const NvExtensionData& entry)
{
    Require(IsTrimmed(entry.m_Extension) && IsTrimmed(entry.m_Description));
    Require(entry.m_Extension.find(',') == std::string::npos);
    Require(entry.m_Description.find(',') == std::string::npos);
    Require(entry.GetFlag(6) == 0);
}

void CheckFilter(const NvExtensionsList& list, uint8_t sizeByte, uint8_t requestBits)
{
    ExtensionRequest request{};
    for (size_t n = 0; n < request.size(); ++n)
        request[n] = (requestBits >> n) & 1;
    const std::string whole = list.BuildFilterText(request);
    Require(!whole.empty() && whole.back() == '\0');

    const size_t size = sizeByte;
    std::vector<char> buffer(size + 16, '\x7f');
    const bool written = list.BuildFilter(buffer.data(), size, request);
    Require(written == (size != 0));
    for (size_t n = size; n < buffer.size(); ++n)
        Require(buffer[n] == '\x7f');
    if (!written)
        return;
    // What was written is the start of the full filter, closed by a NUL.
    size_t used = 0;
    while (used < size && !(buffer[used] == '\0' && (used == 0 || buffer[used - 1] == '\0')))
        ++used;
    Require(used < size);
    Require(std::memcmp(buffer.data(), whole.data(), used) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = fuzzsupport::SplitLines(bytes);

    NvExtensionsList list;
    for (const char* language : {"CASTELLANO", "ENGLISH", "EUSKERA", "other"}) {
        for (const std::string& line : lines) {
            if (std::optional<NvExtensionData> entry = ParseExtensionLine(line, language)) {
                CheckEntry(*entry);
                list.Add(*entry);
            }
        }
    }
    CheckFilter(list, size > 0 ? data[0] : 0, size > 1 ? data[1] : 0);

    int motorLines = 0;
    for (const std::string& line : lines) {
        const MotorFileMarker marker = ParseMotorFileMarker(line);
        if (marker.kind == MotorFileMarker::Kind::Motor) {
            ++motorLines;
            Require(!marker.text.empty() && marker.text.find(' ') == std::string::npos);
            Require(line.find(marker.text) != std::string::npos);
        } else if (marker.kind == MotorFileMarker::Kind::Version) {
            Require(marker.text.size() <= 5);
        } else {
            Require(marker.text.empty());
        }
    }
    CMotorList motors;
    Require(ReadMotorFileMarkers(TheScratch().Write(data, size), CMotorList::kAsynchronous, motors));
    Require(motors.GetCount(CMotorList::kAsynchronous) == motorLines);
    Require(motors.GetCount(CMotorList::kSynchronous) == 0);
    return 0;
}
