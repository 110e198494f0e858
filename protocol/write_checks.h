#pragma once
// The tool's own checks of a block before it goes to the gateway, and the
// comparison that decides which success message a write shows.
#include "protocol/device_params.h"
#include "protocol/gateway_facts.h"
#include "texts/texts.h"

// The message that refuses block, in the shown language, or nullptr when it may be written. Checks,
// in this order: RS485 baud 600..115200, RS232 baud 600..115200, and RS232
// at most 38400 in work mode 1 unless the gateway's highBaudRelay is set.
const char* WriteRangeRefusal(const DeviceParams& block);

// True when baud rate, parity or stop bits of either gateway port differ.
// The MODBUS addresses and the reserved bytes take no part.
bool PortSettingsChanged(const DeviceParams& written, const DeviceParams& previous);
