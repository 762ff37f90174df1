#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "tarvik-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may leave read-only folders behind; open them up first.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::operator/(std::string_view name) const
{
    return path_ + "/" + std::string(name);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const
{
    std::string p = *this / name;
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::Read(std::string_view name) const
{
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempDir::MakeFolder(std::string_view name) const
{
    std::string p = *this / name;
    fs::create_directories(p);
    return p;
}

std::string SourcePath(std::string_view relative)
{
    // ctest sets the variable; run by hand, a test takes the folder it was
    // built from. A test that went on with a wrong folder would fail far
    // from the cause (or crash), so a folder that is no source tree ends the
    // program here with the reason.
    static const std::string root = [] {
        const char* set = std::getenv("TARVIK_SOURCE_DIR");
        std::string folder = set != nullptr && *set != '\0' ? set : TARVIK_BUILT_FROM;
        std::error_code ec;
        if (!fs::is_directory(fs::path(folder) / "tests" / "support", ec)) {
            std::fprintf(stderr,
                         "The test data are not found: \"%s\" is no source folder. Run the tests through ctest, "
                         "or set TARVIK_SOURCE_DIR to the source folder.\n",
                         folder.c_str());
            std::exit(2);
        }
        return folder;
    }();
    return root + "/" + std::string(relative);
}

}  // namespace testsupport
