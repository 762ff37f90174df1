#include "platform/win/library.h"

#include "platform/win/paths.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <utility>

namespace win {

Library::~Library()
{
    Unload();
}

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::exchange(other.path_, std::string())),
      error_(std::exchange(other.error_, std::string()))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::exchange(other.path_, std::string());
        error_ = std::exchange(other.error_, std::string());
    }
    return *this;
}

bool Library::Load(const std::string& absolutePath)
{
    Unload();
    error_.clear();
    if (absolutePath.empty() || absolutePath.front() != '/') {
        // dlopen would search LD_LIBRARY_PATH and the system folders for it.
        error_ = "not an absolute path: \"" + absolutePath + "\"";
        return false;
    }
    if (absolutePath.find('\0') != std::string::npos) {
        error_ = "the path holds a NUL character";
        return false;
    }
    struct stat st{};
    if (::stat(absolutePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "no library file at \"" + absolutePath + "\"";
        return false;
    }
    (void)::dlerror();
    handle_ = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        error_ = reason != nullptr ? reason : "the library could not be loaded";
        return false;
    }
    path_ = absolutePath;
    return true;
}

bool Library::LoadFromProgramFolder(std::string_view name)
{
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") {
        Unload();
        error_ = "not a library name: \"" + std::string(name) + "\"";
        return false;
    }
    std::string file(name);
    if (file.find('.') == std::string::npos)
        file += ".so";
    return Load(ResolvePath(file));
}

void Library::Unload()
{
    if (handle_ != nullptr)
        (void)::dlclose(handle_);
    handle_ = nullptr;
    path_.clear();
}

void* Library::Symbol(const char* name) const
{
    if (handle_ == nullptr || name == nullptr)
        return nullptr;
    return ::dlsym(handle_, name);
}

}  // namespace win
