#pragma once
// Permission checks that root would pass anyway: when the tests run as root,
// the body runs in a child process as "nobody"; otherwise in a child as the
// user running the tests.
#include <sys/types.h>

#include <functional>
#include <string>

constexpr uid_t NOBODY = 65534;

// Runs body in a child process and hands back what it returned in output.
// False when the child could not be made, could not drop root, or crashed.
bool RunAsOrdinaryUser(const std::function<std::string()>& body, std::string& output);
