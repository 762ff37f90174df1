#include "setup/boot/engine/BootState.h"

#include "platform/win/textfile.h"

#include <sys/stat.h>
#include "platform/pln/PLN.h"

#include <algorithm>

namespace boot {

void BootClosePort(BootEngine_st& engine) { PLN_ClosePort(engine.port); }

std::FILE* BootFiles::Open(const std::string& path, const char* mode) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file != nullptr)
        files_.push_back(file);
    return file;
}

std::FILE* BootFiles::OpenTempBeside(const std::string& target, std::string& tempPath) {
    std::FILE* file = win::OpenTempBeside(target, tempPath);
    if (file != nullptr) {
        ::fchmod(fileno(file), 0644);
        files_.push_back(file);
    }
    return file;
}

bool BootFiles::Close(std::FILE* file) {
    auto it = std::find(files_.begin(), files_.end(), file);
    if (it == files_.end())
        return false;
    files_.erase(it);
    return std::fclose(file) == 0;
}

bool BootFiles::CloseAll() {
    bool ok = true;
    for (std::FILE* file : files_)
        ok = std::fclose(file) == 0 && ok;
    files_.clear();
    return ok;
}

bool BootDebugLog::Create(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    lastWasCr_ = false;
    return file_ != nullptr;
}

void BootDebugLog::Write(std::string_view text) {
    if (file_ == nullptr)
        return;
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n' && !lastWasCr_)
            out += '\r';
        out += c;
        lastWasCr_ = c == '\r';
    }
    std::fwrite(out.data(), 1, out.size(), file_);
    std::fflush(file_);
}

void BootDebugLog::Close() {
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
}

}  // namespace boot
