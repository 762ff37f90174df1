#include "setup/motion/debugger/CamFiles.h"

#include "platform/win/numbers.h"

#include <algorithm>

CamFileArguments CamFileArgumentsOf(const std::vector<CamFileRowText>& rows, const std::string& camFile)
{
    CamFileArguments arguments;
    arguments.camFile = camFile;
    for (const CamFileRowText& row : rows) {
        arguments.files.push_back(row.project);
        const bool negative = row.value.find('-') != std::string::npos;
        const std::optional<uint32_t> value = negative ? std::nullopt : win::ParseUnsigned(row.value);
        arguments.values.push_back(value.value_or(0));
    }
    return arguments;
}

bool AnswerTempFolderRequest(const std::string& tmpFolder, std::span<uint8_t> buffer)
{
    const size_t length = tmpFolder.size();
    if (length == 0 || length > kTempFolderPathMax)
        return false;
    if (buffer.size() < kTempFolderBufferMin)
        return false;
    const bool separator = tmpFolder.back() == '\\' || tmpFolder.back() == '/';
    const size_t copied = separator ? length - 1 : length;
    if (copied + 1 > buffer.size())
        return false;
    std::copy_n(reinterpret_cast<const uint8_t*>(tmpFolder.data()), copied, buffer.begin());
    buffer[copied] = 0;
    return true;
}
