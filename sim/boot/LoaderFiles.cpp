#include "sim/boot/BootPeer.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace bootsim {

namespace {

// A file of the program folder, its name matched without regard to case
// when the exact name is missing (the folder may come from Windows).
std::optional<std::filesystem::path> FindFile(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path exact = fs::path(folder) / name;
    if (fs::is_regular_file(exact, error))
        return exact;
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (lower(it->path().filename().string()) == lower(name) && it->is_regular_file(error))
            return it->path();
    return std::nullopt;
}

std::optional<uint32_t> LoaderFileBytes(const std::string& folder, const std::string& name)
{
    std::optional<std::filesystem::path> path = FindFile(folder, name);
    if (!path)
        return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file)
        return std::nullopt;
    uint32_t digits = 0;
    for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
        char c = *it;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
            ++digits;
    }
    return digits / 2;
}

}  // namespace

std::optional<LoaderSizes> LoaderSizesFromFolder(const std::string& programFolder)
{
    std::optional<uint32_t> boot1 = LoaderFileBytes(programFolder, "boot1.bin");
    std::optional<uint32_t> boot12 = LoaderFileBytes(programFolder, "boot1_2.bin");
    std::optional<uint32_t> boot2 = LoaderFileBytes(programFolder, "boot2.bin");
    if (!boot1 || !boot12 || !boot2)
        return std::nullopt;
    return LoaderSizes{*boot1 + *boot12, *boot2};
}

}  // namespace bootsim
