// Arbitrary bytes through the motor grid's plain code: the first part as the
// fixed option file, the rest as catalogue codes (one per line) and a code
// to walk. Besides not crashing: a failed read names its line, every row
// selects inside its options, and a walk that keeps unmatched fields gives
// back every field of the code it can show.
#include "setup/grid/MotorCode.h"

#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using fuzzsupport::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\x01');
    const std::string optionText = input.substr(0, split);
    const std::string rest = split == std::string::npos ? std::string() : input.substr(split + 1);

    MotorOptionLists lists;
    std::string error;
    if (!ReadMotorOptionLists(optionText, &lists, &error))
        Require(error.rfind("line ", 0) == 0);

    std::vector<std::string> lines;
    std::istringstream in(rest);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::string code = lines.empty() ? rest : lines.back();
    // Codes of the known series too, so the walk goes deep.
    lines.push_back("MQB25.30F.E1.100.A");
    lines.push_back("LHT0712.E1.A1RN0.4-B");
    MotorCodeNode_st root;
    BuildMotorTree(root, lines);
    for (bool keep : {false, true}) {
        const std::vector<MotorRow> rows = WalkMotorCode(root, lists, code, keep);
        Require(!rows.empty());
        for (const MotorRow& row : rows) {
            if (row.kind == MotorFieldKind::Separator)
                continue;
            Require(row.options.empty() || (row.selection >= 0 && row.selection < static_cast<int>(row.options.size())));
            if (!keep || row.matched)
                Require(row.options.empty() ? row.text.empty() : row.text == row.options[row.selection]);
        }
    }
    return 0;
}
