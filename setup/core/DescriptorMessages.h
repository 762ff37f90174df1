#pragma once
// What the user is told when a drive's descriptor set did not load, in the
// language in use (the model's own Describe is the English form the
// simulator prints).
#include <string>
#include <string_view>

struct DescriptorLoadResult;
struct UnreadLines;

// Empty for a load that succeeded.
std::string DescriptorLoadMessage(const DescriptorLoadResult& result);
// The file that was read with lines it could not read, its first such line
// and their count; empty when no file was damaged.
std::string DescriptorDamageMessage(const DescriptorLoadResult& result);
std::string TextFileDamageMessage(const std::string& path, const UnreadLines& unread);

// A line of a file as a message shows it: cut to kMessageLineChars (with
// "..." when cut), control bytes as '?' (a damaged file holds any byte).
inline constexpr size_t kMessageLineChars = 60;
std::string LineForMessage(std::string_view text);
