#include "setup/ui/AccessRules.h"

#include "setup/core/NvTarvikInfo.h"

#include "platform/win/text.h"

namespace accessrules {

std::string CodeToSend(bool driveHasGV8, const std::string& typed)
{
    if (driveHasGV8 || NvTarvikInfo::AccessLevelOfCode(typed) >= 0)
        return typed;
    return kFallbackCode;
}

int OfflineLevel(const std::string& typed, const CAccessWords& words)
{
    // A configured word in lower case still matches.
    const std::string upper = win::AsciiUpper(typed);
    if (upper == win::AsciiUpper(words.OfflineWordLevel2))
        return 2;
    if (upper == win::AsciiUpper(words.OfflineWordLevel1))
        return 1;
    return 0;
}

std::string BootLevelWord(const std::string& typed, const CAccessWords& words)
{
    if (typed == words.BootWordMaker)
        return "VELTO";
    if (typed == words.BootWordTop)
        return "KORED";
    return "BASIC";
}

bool MaySetPassword(int userLevel, int level)
{
    return (level == 1 || level == 2) && userLevel >= level;
}

bool MaySendCode(int connectionStatus)
{
    return connectionStatus == kConnected;
}

}  // namespace accessrules
