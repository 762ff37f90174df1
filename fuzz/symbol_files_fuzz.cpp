// Arbitrary bytes as a controller symbol file and as a define file. Besides
// not crashing: no name is longer than its field; at most one symbol a line;
// a second load of the same file reads the same list, in place of the first;
// the names come out in list order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/model/NvMicroAddressList.h"

#include "fuzz/FuzzSupport.h"

using fuzzsupport::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::Scratch scratch("symbol-files", "S.def");
    const std::string& path = scratch.Write(data, size);
    const size_t lines = fuzzsupport::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size)).size();
    for (bool define : {false, true}) {
        NvMicroAddressList list;
        list.Add({1, "stale"});
        Require((define ? list.LoadDefineFile(path) : list.LoadSymbolFile(path)) == 0);
        Require(static_cast<size_t>(list.GetCount()) <= lines);
        std::vector<std::string> names{"old"};
        Require(list.GetNames(names) == 0 && static_cast<int>(names.size()) == list.GetCount());
        for (int i = 0; i < list.GetCount(); ++i) {
            Require(names[static_cast<size_t>(i)] == list.GetAt(i)->name);
            Require(!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)].size() <= kMaxSymbolNameChars);
            Require(list.GetAddress(i) == list.GetAt(i)->address);
        }
        NvMicroAddressList again;
        Require((define ? again.LoadDefineFile(path) : again.LoadSymbolFile(path)) == 0);
        std::vector<std::string> againNames;
        again.GetNames(againNames);
        Require(againNames == names);
        for (int i = 0; i < list.GetCount(); ++i)
            Require(again.GetAddress(i) == list.GetAddress(i));
    }
    return 0;
}
