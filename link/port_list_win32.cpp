// Serial ports on Windows: the names the serial drivers register under
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM (value data COM1, COM3, ...), and
// what each is from the Ports device class.
#include "link/port_list.h"

#include <windows.h>

#include <setupapi.h>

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
        const std::string port = Utf8FromWide(text);
        if (PortNameFitsALine(port))
            systemOrder.push_back(port);
    }
    RegCloseKey(key);
    return OrderPortNames(systemOrder);
}

namespace {
// The Ports (COM & LPT) device class, {4D36E978-E325-11CE-BFC1-08002BE10318}.
constexpr GUID PORTS_CLASS = {0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// The COM name a Ports device was given, from its device key; "" when none.
std::wstring PortNameOf(HDEVINFO set, SP_DEVINFO_DATA& device)
{
    HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t data[128] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);  // room for the terminator
    DWORD type = 0;
    const LONG r = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes);
    RegCloseKey(key);
    return r == ERROR_SUCCESS && type == REG_SZ ? std::wstring(data) : std::wstring();
}

std::wstring TextProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property)
{
    wchar_t data[256] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(data),
                                           sizeof data - sizeof(wchar_t), nullptr) ||
        type != REG_SZ)
        return {};
    return data;
}
}  // namespace

std::string DescribeSerialPort(const std::string& name)
{
    const std::wstring wanted = WideFromUtf8(name);
    HDEVINFO set = SetupDiGetClassDevsW(&PORTS_CLASS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return {};
    std::wstring text;
    SP_DEVINFO_DATA device {};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        const std::wstring portName = PortNameOf(set, device);
        if (portName.empty() || CompareStringOrdinal(portName.c_str(), -1, wanted.c_str(), -1, TRUE) != CSTR_EQUAL)
            continue;
        // The friendly name ("USB-SERIAL CH340 (COM5)") where the driver gave
        // one, else the device's own description.
        text = TextProperty(set, device, SPDRP_FRIENDLYNAME);
        if (text.empty())
            text = TextProperty(set, device, SPDRP_DEVICEDESC);
        break;
    }
    SetupDiDestroyDeviceInfoList(set);
    return CleanPortDescription(Utf8FromWide(text));
}
