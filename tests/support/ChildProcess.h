// Runs test steps in a forked child, for what must not touch the test process: resource
// limits, dropped privileges, private mounts, SIGKILL. The child reports through a pipe.
#pragma once

#include <functional>
#include <string>

namespace zolt::test {

// What a child's body reports: empty when everything held, a text starting with kSkipped
// when the fault could not be made here, any other text for a failure.
inline constexpr std::string_view kSkipped = "SKIPPED: ";

// Runs body in a child and returns its report; a child that dies or exits without reporting
// yields a report saying so. Only plain code may run in body: no test assertion, no Qt.
std::string RunInChild(const std::function<std::string()>& body);

// For a root child: drops to the unprivileged user "nobody", for whom a folder's permissions
// count. Returns false when that fails.
bool DropRootPrivileges();

}  // namespace zolt::test
