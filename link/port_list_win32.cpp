// Serial ports on Windows: the names the serial drivers register under
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM (value data COM1, COM3, ...).
#include "link/port_list.h"

#include <windows.h>

#include "platform/text_win32.h"

std::vector<std::string> ListSerialPorts()
{
    std::vector<std::string> systemOrder;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return systemOrder;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        wchar_t data[128];  // 127 characters and the terminator
        DWORD dataBytes = sizeof data;
        DWORD type = 0;
        const LONG r = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                     reinterpret_cast<BYTE*>(data), &dataBytes);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        // A value that is too long or not text is no port name; the next may be.
        if (r != ERROR_SUCCESS || type != REG_SZ)
            continue;
        std::wstring text(data, dataBytes / sizeof(wchar_t));
        const size_t nul = text.find(L'\0');
        if (nul != std::wstring::npos)
            text.resize(nul);
        systemOrder.push_back(Utf8FromWide(text));
    }
    RegCloseKey(key);
    return OrderPortNames(systemOrder);
}
