#pragma once
// A folder on a disk with no space left, for the faults of a full disk.
#include <functional>
#include <string>

namespace testsupport {

enum class FullDiskOutcome {
    Passed,
    Failed,
    Unavailable,  // no private mount could be made here (no privilege, no user namespaces)
};

// Runs body in a forked child in which folder (an existing, empty folder)
// is a small file system filled to the last byte; nothing of it is seen
// outside the child. The body's result, or Unavailable.
FullDiskOutcome RunWithFullDisk(const std::string& folder, const std::function<bool()>& body);

}  // namespace testsupport
