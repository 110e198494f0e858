#include "settings/safe_replace.h"

#include <windows.h>

#include <algorithm>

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

// A name beside path that nobody else uses: CREATE_NEW refuses an existing one.
HANDLE CreateTempBeside(const std::wstring& path, std::wstring& temp)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(GetTickCount() + attempt) + L".tmp";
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
