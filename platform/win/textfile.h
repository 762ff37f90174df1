#pragma once
// Legacy text files: read with LF or CRLF line ends, written with CRLF as the
// program wrote them in text mode. Bytes are Windows-1252 and pass untouched.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// Reads lines one by one. A line loses its LF and a CR before it; a last line
// without a line end is still a line; a NUL byte is kept as is.
class TextReader {
public:
    TextReader() = default;
    explicit TextReader(const std::string& path) { Open(path); }
    ~TextReader() { Close(); }
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool Open(const std::string& path);  // a resolved path
    bool IsOpen() const { return file_ != nullptr; }
    bool ReadLine(std::string& line);    // false at the end
    void Close();

private:
    std::FILE* file_ = nullptr;
};

// Every line of a file; empty when the file cannot be opened.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);
// The whole file as bytes; empty when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// At most maxBytes of the file's first bytes; empty when it cannot be read.
std::optional<std::string> ReadFileHead(const std::string& path, size_t maxBytes);

// Writes a text file in text mode: every '\n' written becomes "\r\n".
// A new file is written to a temporary file in the same folder and renamed
// over the target by Close, so the old file stays whole until the new one is;
// when any write failed, Close removes the temporary file and returns false.
// Append mode writes to the file itself.
class TextWriter {
public:
    enum class Mode { Replace, Append };
    TextWriter() = default;
    ~TextWriter() { Close(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    bool Open(const std::string& path, Mode mode = Mode::Replace);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view text);
    void WriteLine(std::string_view text) { Write(text); Write("\n"); }
    bool Close();     // true when every write and the rename succeeded
    void Abandon();   // drops a new file, the old one stays

private:
    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temp_;
    bool failed_ = false;
};

// A new temporary file <target>.tmpXXXXXX in target's folder (so a rename
// over target is atomic), created exclusively with mode 0600: nothing planted
// at a name there is followed or reused. tempPath gets its name (empty on
// failure); null when it cannot be created.
// The file is held locked (flock) while it is open and, through
// TextWriter::Close and SaveFileSafely, until it is renamed. Before it is
// made, the temporary files of saves that died in that folder are removed:
// names of this pattern, plain files of this user with mode 0600, not locked
// (an empty one only once it is a few seconds old). Other files, links,
// folders and other users' files of such a name are left alone.
std::FILE* OpenTempBeside(const std::string& target, std::string& tempPath);

// Replaces a file with bytes as given (no line-end translation), through a
// temporary file in the same folder and a rename. On failure the old file is
// untouched, false is returned, error (when given) says why and systemError
// (when given) holds the errno behind it.
bool SaveFileSafely(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                    int* systemError = nullptr);

}  // namespace win
