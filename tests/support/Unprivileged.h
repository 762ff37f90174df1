#pragma once
// Tests run as root in CI, where file permissions stop nothing.
#include <functional>

namespace testsupport {

// Runs body as user and group 65534 in a forked child when the tests run as
// root, so that permissions really hold; in place otherwise. The body's result.
bool RunUnprivileged(const std::function<bool()>& body);

}  // namespace testsupport
