#pragma once
// The one rule for the block a write sends, used by the window and kt5530ctl.
#include "protocol/device_params.h"

// The edited block as it may go to the gateway: what the gateway reports
// about itself (highBaudRelay, extendedModes) copied from the block read,
// the reserved bytes and the reserved bits 8..15 of hartDataSel zeroed.
// Every other field is the edited one; blockCrc is set by the write.
DeviceParams PrepareWriteBlock(const DeviceParams& read, const DeviceParams& edited);
