#pragma once
// Helpers of the fuzz entries that feed their input to a reader of files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// A broken invariant ends the run, so the fuzzer keeps the input.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Lines as a text file holds them: split at LF, one CR before it dropped.
inline std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string line(bytes.substr(0, end));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// One scratch file for the whole run, on tmpfs when there is one (saves sync).
class Scratch {
public:
    Scratch(const std::string& tag, const std::string& fileName)
    {
        std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        folder_ = base + "/tarvik-" + tag + "-fuzz-XXXXXX";
        if (!::mkdtemp(folder_.data()))
            std::abort();
        file_ = folder_ + "/" + fileName;
    }
    ~Scratch()
    {
        ::unlink(file_.c_str());
        ::rmdir(folder_.c_str());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& Path() const { return file_; }
    const std::string& Folder() const { return folder_; }
    // Replaces the file by the bytes; returns its path.
    const std::string& Write(const uint8_t* data, size_t size)
    {
        std::FILE* f = std::fopen(file_.c_str(), "wb");
        Require(f != nullptr);
        Require(size == 0 || std::fwrite(data, 1, size, f) == size);
        std::fclose(f);
        return file_;
    }

private:
    std::string folder_;
    std::string file_;
};

}  // namespace fuzzsupport
