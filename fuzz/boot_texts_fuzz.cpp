// Arbitrary bytes as msg.cfg and as a module table. Besides not crashing:
// a text found stands in the content right after its key and up to a ';';
// a module list stands after its key and holds no ';'.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/boot/engine/BootTexts.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;

// Whether text stands right after some occurrence of key, followed by end
// (';', or the content's end when endMayBeMissing).
bool StandsAfter(std::string_view content, const std::string& key, const std::string& text, bool endMayBeMissing)
{
    for (size_t at = content.find(key); at != std::string_view::npos; at = content.find(key, at + 1)) {
        const size_t from = at + key.size();
        if (content.substr(from, text.size()) != text)
            continue;
        const size_t end = from + text.size();
        if ((end < content.size() && content[end] == ';') || (end == content.size() && endMayBeMissing))
            return true;
    }
    return false;
}

// The numbers that follow each occurrence of word, at most eight, and 0.
std::vector<unsigned> NumbersAfter(std::string_view content, std::string_view word)
{
    std::vector<unsigned> numbers{0};
    for (size_t at = content.find(word); at != std::string_view::npos && numbers.size() < 9;
         at = content.find(word, at + 1)) {
        unsigned n = 0;
        const char* first = content.data() + at + word.size();
        if (std::from_chars(first, content.data() + content.size(), n).ec == std::errc())
            numbers.push_back(n);
    }
    return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    for (unsigned language : {0u, 1u, 2u}) {
        const std::string word = "#Msg" + std::to_string(language) + ",";
        for (unsigned id : NumbersAfter(content, word)) {
            const std::optional<std::string> text = boot::FindBootText(content, language, id);
            if (!text)
                continue;
            Require(text->find(';') == std::string::npos);
            Require(StandsAfter(content, word + std::to_string(id) + ":", *text, false));
        }
    }
    for (unsigned module : NumbersAfter(content, "Modulo")) {
        const std::string list = boot::FindModuleList(content, module);
        Require(list.find(';') == std::string::npos);
        if (!list.empty())
            Require(StandsAfter(content, "Modulo" + std::to_string(module) + ":", list, true));
    }
    return 0;
}
