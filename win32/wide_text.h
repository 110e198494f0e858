#pragma once
// UTF-8 inside the tool, UTF-16 at the Win32 calls of the front end.
#include <string>

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
