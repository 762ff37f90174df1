#include "setup/app/TransferLines.h"

#include "platform/win/numbers.h"
#include "platform/win/text.h"
#include "setup/model/CGrupo.h"
#include "setup/model/CParametro.h"

#include <climits>
#include <cstdint>
#include <optional>

namespace {

enum class SuffixRule { DecimalOnly, DecimalOrCharacter };

TransferLine ReadLine(std::string_view line, SuffixRule rule)
{
    TransferLine result;
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return result;
    result.name = std::string(line.substr(0, blank));
    result.value = win::Trim(std::string(line.substr(blank + 1)));
    result.item = result.name;
    const size_t point = result.name.find('.');
    if (point != std::string::npos) {
        result.hasSuffix = true;
        result.item = result.name.substr(0, point);
        const std::string suffix = result.name.substr(point + 1);
        if (std::optional<int64_t> number = win::ScanInt64(suffix, 10)) {
            // Out of int range is no set either.
            result.set = *number < INT_MIN || *number > INT_MAX ? -1 : static_cast<int>(*number);
        } else if (rule == SuffixRule::DecimalOrCharacter && !suffix.empty()) {
            result.allSets = suffix.front() == '*';
            result.set = static_cast<unsigned char>(suffix.front());
        } else {
            result.kind = TransferLine::Kind::BadSet;
            return result;
        }
    }
    result.kind = TransferLine::Kind::Value;
    return result;
}

}  // namespace

TransferLine ReadParameterValueLine(std::string_view line)
{
    return ReadLine(line, SuffixRule::DecimalOnly);
}

TransferLine ReadVariableListLine(std::string_view line)
{
    return ReadLine(line, SuffixRule::DecimalOrCharacter);
}

std::string TransferExtension(const std::string& path, const std::string& typePattern)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t point = name.rfind('.');
    std::string extension;
    if (point != std::string::npos) {
        extension = name.substr(point);
    } else if ((point = typePattern.rfind('.')) != std::string::npos) {
        extension = typePattern.substr(point);
        if (extension.find_first_of("*?") != std::string::npos)
            extension.clear();
    }
    return win::Cp1252Upper(extension);
}

std::string DriveFileNameFor(const std::string& extension)
{
    if (extension == ".CFG")
        return "OPTIONS.CFG";
    if (extension == ".DP")
        return "1.PAR";
    return "1" + extension;
}

std::vector<std::string> ParameterUploadLines(const CGroupList& groups)
{
    std::vector<std::string> lines;
    for (int g = 0; g < groups.GetGroupCount(); ++g) {
        const CGrupo* group = groups.GetGroupAt(g);
        if (!group)
            continue;
        for (int p = 0; p < group->GetParameters().GetSize(); ++p) {
            const CParametro* parameter = group->GetParameterAt(p);
            if (!parameter)
                continue;
            const int sets = parameter->HasSets() ? CParametro::kMaxSets : 1;
            for (int set = 0; set < sets; ++set) {
                const std::string value = parameter->GetValueText(false, set);
                if (value == "-")
                    continue;
                const std::string name = parameter->GetMnemonic(group->GetLetter(), parameter->HasSets() ? set : -1);
                lines.push_back(name + " " + value);
            }
        }
    }
    return lines;
}
