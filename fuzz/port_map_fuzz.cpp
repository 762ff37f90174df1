// Arbitrary bytes as Config/ports.ini and as one of its values (the part
// after the first NUL). Besides not crashing: every number read lies in
// 1..kMaxPortNumber; a value maps to the simulator exactly when it begins
// with "sim:"; an absolute device path is taken as written; a value and
// the label it gives name the same number.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/paths.h"
#include "platform/win/ports.h"
#include "platform/win/text.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

fuzzsupport::Scratch& TheScratch()
{
    static fuzzsupport::Scratch scratch("port-map", "ports.ini");
    static const bool placed = (win::SetProgramFolder(scratch.Folder()), true);
    (void)placed;
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t nul = bytes.find('\0');
    const std::string_view file = bytes.substr(0, nul);
    const std::string_view value = nul == std::string_view::npos ? file : bytes.substr(nul + 1);

    fuzzsupport::Scratch& scratch = TheScratch();
    const std::string& path = scratch.Write(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    const win::PortMap map = win::PortMap::LoadFrom(path);
    for (const auto& [number, target] : map.Entries()) {
        Require(number >= 1 && number <= win::kMaxPortNumber);
        Require(target.mapped && target.kind != win::PortKind::None);
        Require(win::ParsePortNumber(win::PortLabel(number, target)) == number);
    }

    win::PortMap one;
    Require(one.Set(1, value));
    Require(!one.Set(0, value) && !one.Set(win::kMaxPortNumber + 1, value));
    const std::string text = win::Trim(value);
    const win::PortTarget target = one.Resolve(1);
    if (text.empty()) {
        Require(one.Entries().empty());
    } else {
        Require(target.mapped);
        const bool simulator = text.size() >= 4 && win::EqualNoCase(text.substr(0, 4), "sim:");
        Require((target.kind == win::PortKind::Simulator) == simulator);
        if (!simulator && text.front() == '/')
            Require(target.device == text);
        Require(win::ParsePortNumber(win::PortLabel(1, target)) == 1);
    }
    if (const std::optional<int> number = win::ParsePortNumber(value))
        Require(*number >= 1 && *number <= win::kMaxPortNumber);
    return 0;
}
