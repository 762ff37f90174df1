#pragma once
// A fresh folder for one test, removed with everything in it at the end.
#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path of a name inside the folder ('/' separated).
    std::string operator/(std::string_view name) const;
    // Writes bytes to a file inside, creating its folders; returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    std::string Read(std::string_view name) const;
    std::string MakeFolder(std::string_view name) const;

private:
    std::string path_;
};

// Path of a file in the source tree ("tests/fixtures/x.ini"), below
// $TARVIK_SOURCE_DIR, or without it below the folder the tests were built
// from. When that is no source folder the test program ends at once (exit
// code 2) with a message that says so.
std::string SourcePath(std::string_view relative);

}  // namespace testsupport
