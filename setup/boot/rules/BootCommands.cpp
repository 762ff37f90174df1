#include "setup/boot/rules/BootCommands.h"

#include "setup/boot/rules/BootRunRules.h"

namespace boot {

std::vector<std::string> HexConversionCommand(const std::string& hexUtility, const std::string& fileToLoad)
{
    return {hexUtility, "-romwidth", "16", "-memwidth", "16", "-i", "-o", kConvertedFile, fileToLoad};
}

std::vector<std::string> ProgrammerCommand(const std::string& programmer)
{
    return {programmer};
}

std::vector<std::string> LogicLoaderCommand(const std::string& program)
{
    return {program};
}

std::string LogicLoaderFolder(const std::string& program)
{
    return FolderOfPath(program);
}

}  // namespace boot
