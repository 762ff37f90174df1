// Arbitrary bytes as the lines a download reads: parameter text lines (item
// by item) and variable-list lines, and as chosen file names. Besides not
// crashing, each checks what the readers promise: a line without a blank is
// skipped by both; a value line splits at its first blank, names the item
// before the first point, and reads back the same from "name value"; the two
// readers agree on decimal suffixes, and the variable-list reader refuses
// only an empty suffix; an extension is empty or a point and no separator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/text.h"
#include "setup/app/TransferLines.h"

#include "fuzz/FuzzSupport.h"

namespace {

using fuzzsupport::Require;
using Kind = TransferLine::Kind;

void CheckLine(const std::string& text)
{
    const TransferLine line = ReadParameterValueLine(text);
    const TransferLine listed = ReadVariableListLine(text);
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        Require(line.kind == Kind::Skip && listed.kind == Kind::Skip);
        return;
    }
    Require(line.kind != Kind::Skip && listed.kind != Kind::Skip);
    for (const TransferLine* read : {&line, &listed}) {
        Require(read->name == text.substr(0, blank));
        Require(read->item == read->name.substr(0, read->name.find('.')));
        Require(read->hasSuffix == (read->name.find('.') != std::string::npos));
        Require(read->value == win::Trim(text.substr(blank + 1)));
        Require(!read->allSets || read->set == '*');
        if (read->kind == Kind::Value && !read->hasSuffix)
            Require(read->set == 0);
    }
    if (listed.kind == Kind::BadSet)
        Require(line.kind == Kind::BadSet && listed.name.back() == '.');
    if (line.kind == Kind::Value) {
        Require(listed.kind == Kind::Value && listed.set == line.set && !listed.allSets);
        const TransferLine again = ReadParameterValueLine(line.name + " " + line.value);
        Require(again.kind == Kind::Value && again.item == line.item && again.set == line.set);
        Require(line.value.empty() || again.value == line.value);
    }
}

void CheckExtension(const std::string& path)
{
    for (const char* type : {"", "*.PAR", "*.*", "x"}) {
        const std::string extension = TransferExtension(path, type);
        Require(extension.empty() || extension.front() == '.');
        Require(extension.find_first_of("/\\") == std::string::npos);
        const std::string driveName = DriveFileNameFor(extension);
        Require(!driveName.empty() && driveName.find_first_of("/\\") == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : fuzzsupport::SplitLines(bytes)) {
        CheckLine(line);
        CheckExtension(line);
    }
    return 0;
}
