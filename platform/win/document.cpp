#include "platform/win/document.h"

#include "platform/win/host.h"
#include "platform/win/messagebox.h"

#include <sys/stat.h>

namespace win {

bool OpenDocument(const std::string& path)
{
    struct stat info {};
    if (path.empty() || path.find('\0') != std::string::npos || ::stat(path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return false;
    return RunPrompt(
        [&path] {
            Host* host = CurrentHost();
            return host != nullptr && host->OpenDocument(path);
        },
        false);
}

}  // namespace win
