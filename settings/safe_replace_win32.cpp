#include "settings/safe_replace.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/text_win32.h"

namespace {

bool WriteAll(HANDLE file, const std::string& content)
{
    size_t done = 0;
    while (done < content.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// Temporary names are the file's own name, ".", process id, "-", a tick
// count, ".tmp": KT_5530.ini.1234-56789.tmp.
constexpr wchar_t TEMP_SUFFIX[] = L".tmp";

bool AllDigits(const std::wstring& s)
{
    if (s.empty())
        return false;
    for (wchar_t c : s)
        if (c < L'0' || c > L'9')
            return false;
    return true;
}

bool IsTempNameOf(const std::wstring& candidate, const std::wstring& name)
{
    const size_t suffix = sizeof TEMP_SUFFIX / sizeof TEMP_SUFFIX[0] - 1;
    if (candidate.size() <= name.size() + 1 + suffix || candidate.compare(0, name.size(), name) != 0 ||
        candidate[name.size()] != L'.' || candidate.compare(candidate.size() - suffix, suffix, TEMP_SUFFIX) != 0)
        return false;
    const std::wstring middle = candidate.substr(name.size() + 1, candidate.size() - name.size() - 1 - suffix);
    const size_t dash = middle.find(L'-');
    return dash != std::wstring::npos && AllDigits(middle.substr(0, dash)) && AllDigits(middle.substr(dash + 1));
}

// Microseconds since 1970 of a file time (100 ns steps since 1601).
std::int64_t UnixMicroseconds(const FILETIME& t)
{
    const std::int64_t ticks = (static_cast<std::int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return (ticks - 116444736000000000LL) / 10;
}

// A name beside path that nobody else uses: CREATE_NEW refuses an existing one.
HANDLE CreateTempBeside(const std::wstring& path, std::wstring& temp)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(GetTickCount() + attempt) + TEMP_SUFFIX;
        HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& content)
{
    // Same folder, so that the move stays on one volume and replaces in one step.
    const std::wstring wide = WideFromUtf8(path);
    std::wstring temp;
    HANDLE file = CreateTempBeside(wide, temp);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WriteAll(file, content) && FlushFileBuffers(file);
    if (!CloseHandle(file))
        ok = false;
    // WRITE_THROUGH returns only when the move itself is on the disk.
    if (ok && !MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ok = false;
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}

bool ReadFileForUpdate(const std::string& path, std::size_t maxBytes, std::string& content)
{
    // Wide, so that a folder such as 测试 works whatever the system's code
    // page. Opened for writing too, so that a read-only file is refused now,
    // not found out at the write-back; every sharing allowed and closed at
    // once, so that another copy's write-back can move its file over it.
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string read;
    char buffer[8192];
    bool ok = true;
    while (read.size() <= maxBytes) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        read.append(buffer, n);
    }
    CloseHandle(file);
    if (!ok)
        return false;
    if (read.size() > maxBytes + 1)
        read.resize(maxBytes + 1);
    content = std::move(read);
    return true;
}

void RemoveReplaceLeftovers(const std::string& path, std::chrono::system_clock::time_point before)
{
    const std::wstring wide = WideFromUtf8(path);
    const size_t slash = wide.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : wide.substr(0, slash);
    const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
    const std::int64_t beforeUs =
        std::chrono::duration_cast<std::chrono::microseconds>(before.time_since_epoch()).count();

    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\" + name + L".*" + TEMP_SUFFIX).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // A plain file of our pattern; one changed since this start may be
        // another running copy's write-back.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
            IsTempNameOf(found.cFileName, name) && UnixMicroseconds(found.ftLastWriteTime) < beforeUs)
            DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
