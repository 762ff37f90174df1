// Arbitrary bytes as the drive's name lists LV33 and LV34 (split at the
// first NUL). Besides not crashing: at most 65536 lines; every line is a
// gap or a word of the lists, or a base or base[i] of one; parsing the two
// texts one after the other gives the same lines as parsing them into one
// list in two calls.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/text.h"
#include "setup/monitor/ResourceLines.h"

#include "fuzz/FuzzSupport.h"

using fuzzsupport::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t nul = bytes.find('\0');
    const std::string_view first = bytes.substr(0, nul);
    const std::string_view second = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);

    std::vector<std::string> lines;
    ParseNames(first, lines);
    ParseNames(second, lines);
    Require(lines.size() <= static_cast<size_t>(kMaxNameLines));

    std::set<std::string> words;
    for (std::string_view text : {first, second}) {
        size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && win::IsBlank(text[at]))
                ++at;
            const size_t start = at;
            while (at < text.size() && !win::IsBlank(text[at]))
                ++at;
            if (at > start)
                words.insert(std::string(text.substr(start, at - start)));
        }
    }
    for (const std::string& line : lines) {
        if (IsGapLine(line) || words.contains(line))
            continue;
        // base or base[i] of a word base[count]
        const size_t open = line.find('[');
        const std::string base = line.substr(0, open);
        bool fromArray = false;
        for (const std::string& word : words)
            if (word.size() > base.size() + 1 && word.compare(0, base.size(), base) == 0 && word[base.size()] == '[')
                fromArray = true;
        Require(fromArray);
    }

    std::vector<std::string> again;
    ParseNames(first, again);
    ParseNames(second, again);
    Require(again == lines);
    return 0;
}
