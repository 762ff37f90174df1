#include "platform/win/textfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// Keeps the permissions a replaced file had; a new file gets 0644 (mkstemp makes 0600).
void CopyMode(const std::string& from, const std::string& to)
{
    struct stat st;
    if (::stat(from.c_str(), &st) == 0)
        ::chmod(to.c_str(), st.st_mode & 07777);
    else
        ::chmod(to.c_str(), 0644);
}

// Flushes, syncs and closes f, then renames temp over target.
bool CommitTemp(std::FILE* f, const std::string& temp, const std::string& target, bool failed)
{
    bool ok = !failed && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) {
        CopyMode(target, temp);
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// Linux lets fopen open a folder, which then reads as an empty file.
std::FILE* OpenForReading(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    struct stat st;
    if (f && (::fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

}  // namespace

std::FILE* OpenTempBeside(const std::string& target, std::string& tempPath)
{
    tempPath = target + ".tmpXXXXXX";
    int fd = mkstemp(tempPath.data());
    if (fd < 0) {
        tempPath.clear();
        return nullptr;
    }
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        tempPath.clear();
    }
    return f;
}

bool TextReader::Open(const std::string& path)
{
    Close();
    file_ = OpenForReading(path);
    return file_ != nullptr;
}

bool TextReader::ReadLine(std::string& line)
{
    line.clear();
    if (!file_)
        return false;
    int c;
    bool any = false;
    while ((c = std::getc(file_)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    if (!any)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void TextReader::Close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path)
{
    TextReader reader;
    if (!reader.Open(path))
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    std::FILE* f = OpenForReading(path);
    if (!f)
        return std::nullopt;
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return std::nullopt;
    return bytes;
}

bool TextWriter::Open(const std::string& path, Mode mode)
{
    Close();
    failed_ = false;
    target_ = path;
    if (mode == Mode::Append) {
        temp_.clear();
        file_ = std::fopen(path.c_str(), "ab");
    } else {
        file_ = OpenTempBeside(path, temp_);
    }
    failed_ = file_ == nullptr;
    return file_ != nullptr;
}

void TextWriter::Write(std::string_view text)
{
    if (!file_)
        return;
    size_t start = 0;
    while (start <= text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > start && std::fwrite(text.data() + start, 1, end - start, file_) != end - start)
            failed_ = true;
        if (lf == std::string_view::npos)
            break;
        if (std::fwrite("\r\n", 1, 2, file_) != 2)
            failed_ = true;
        start = lf + 1;
    }
}

bool TextWriter::Close()
{
    if (!file_)
        return !failed_;
    std::FILE* f = file_;
    file_ = nullptr;
    bool ok;
    if (temp_.empty()) {
        ok = !failed_ && std::fflush(f) == 0;
        ok = (std::fclose(f) == 0) && ok;
    } else {
        ok = CommitTemp(f, temp_, target_, failed_);
        temp_.clear();
    }
    failed_ = !ok;
    return ok;
}

void TextWriter::Abandon()
{
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool SaveFileSafely(const std::string& path, std::string_view bytes, std::string* error)
{
    std::string temp;
    std::FILE* f = OpenTempBeside(path, temp);
    if (!f) {
        if (error)
            *error = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    bool failed = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size();
    int savedErrno = errno;
    if (!CommitTemp(f, temp, path, failed)) {
        if (error)
            *error = "cannot write " + path + ": " + std::strerror(failed ? savedErrno : errno);
        return false;
    }
    return true;
}

}  // namespace win
