#pragma once
// UTF-8 <-> UTF-16 at the Windows system calls. Only the *_win32 files use it.
#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
