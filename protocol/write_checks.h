#pragma once
// The tool's own checks of a block before it goes to the gateway, and the
// comparison that decides which success message a write shows.
#include "protocol/device_params.h"
#include "protocol/gateway_facts.h"

constexpr char MSG_RS485_BAUD_RANGE[] = "RS485端口波特率超出范围：600-115200！";
constexpr char MSG_RS232_BAUD_RANGE[] = "RS232端口波特率超出范围：600-115200！";
constexpr char MSG_RS232_RELAY_BAUD[] =
    "在RS232转RS485模式下，RS232端口最高波特率为38400。 \n"
    "（RS232端口的波特率作为自动控制RS485数据流的依据）。";
constexpr char MSG_WRITE_OK[] = "参数设置成功！";
constexpr char MSG_WRITE_OK_PORTS_CHANGED[] =
    "参数设置成功！\nRS232或RS485端口参数已更改，在设备断电重启后生效。";

// The message that refuses block, or nullptr when it may be written. Checks,
// in this order: RS485 baud 600..115200, RS232 baud 600..115200, and RS232
// at most 38400 in work mode 1 unless the gateway's highBaudRelay is set.
const char* WriteRangeRefusal(const DeviceParams& block);

// True when baud rate, parity or stop bits of either gateway port differ.
// The MODBUS addresses and the reserved bytes take no part.
bool PortSettingsChanged(const DeviceParams& written, const DeviceParams& previous);
