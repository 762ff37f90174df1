#pragma once
// Optional libraries (crash report, capture post-processing), loaded by full
// path only, never through the system's library search path. A missing
// library or export is a normal result: the caller skips the feature.
#include <string>
#include <string_view>

namespace win {

class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;

    // Loads the library at an absolute path, binding all its symbols at once
    // so a library that lacks one fails here and not at a later call. A
    // relative path is refused. A loaded library is unloaded first. False
    // (and Error() says why) when it cannot be loaded.
    bool Load(const std::string& absolutePath);
    // Loads a library of the program folder by the name the program knows it
    // by: ".so" is added when the name has no extension ("Scopefix" is
    // "Scopefix.so"), and the name is matched without regard to case, as
    // program paths are. A name with a folder part is refused.
    bool LoadFromProgramFolder(std::string_view name);
    // Safe to call on an empty object and any number of times.
    void Unload();

    bool IsLoaded() const { return handle_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Why the last Load failed; empty after a successful one.
    const std::string& Error() const { return error_; }

    // The address of an export; null when the library is not loaded or has
    // no such export.
    void* Symbol(const char* name) const;
    // The export as a function pointer of the caller's type, which must be
    // the export's real type: Function<int(int)>("Scale").
    template <typename Signature>
    Signature* Function(const char* name) const
    {
        return reinterpret_cast<Signature*>(Symbol(name));
    }

private:
    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
};

}  // namespace win
