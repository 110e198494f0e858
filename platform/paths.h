#pragma once
#include <string>

// Folder of the running executable, without a trailing separator; empty when unknown.
std::string ExecutableFolder();

// The path separator of this platform.
constexpr char PATH_SEPARATOR = '/';
