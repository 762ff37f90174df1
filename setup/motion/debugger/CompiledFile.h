#pragma once
// The debugger's source and compiled files: the check that the compiled
// program beside a source is not older than it, the comparison of two
// compiled programs on their hexadecimal digits, and the source text.
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kCompiledMissing = -1;  // the source or its ".mcc" is missing
inline constexpr int kSourceNewer = 0;
inline constexpr int kCompiledCurrent = 1;

// The compiled file of a source: the same path with the extension ".mcc"
// (an existing file of that name in another letter case is taken).
std::string CompiledPathOf(const std::string& sourcePath);
// kCompiledCurrent when both files exist and the source was not written
// after its compiled file; kSourceNewer; kCompiledMissing.
int CheckCompiledFile(const std::string& sourcePath);

// Letter case is folded first (so "a" and "A" are the same digit), then
// everything but 0-9 and A-F goes.
inline constexpr bool kCompiledComparisonFoldsCase = true;
std::string HexDigitsOnly(std::string_view text);
bool SameCompiledProgram(std::string_view local, std::string_view uploaded);

// Sources are Windows-1252 unless their bytes are valid UTF-8; the result is
// UTF-8, each line (CR LF or LF ended) followed by one line feed.
bool IsValidUtf8(std::string_view bytes);
std::string SourceTextOf(std::string_view bytes);
// The number of lines of such a text.
int LineCountOf(std::string_view text);

// The whole file, or no value when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
