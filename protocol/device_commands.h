#pragma once
// One read and one write of the parameter block over an open port: what the
// window's commands and kt5530ctl both call. Failures are shown where they
// are detected (Transact's messages, or the short-reply refusal here).
#include "link/serial_port.h"
#include "protocol/device_params.h"

// Reads the gateway at port.m_nAddress. On TRUE, out holds the received block;
// on FALSE out is untouched.
BOOL ReadDeviceParams(CSerialPort& port, DeviceParams& out);

// Seals block (sets blockCrc) and writes it to the gateway at port.m_nAddress.
// TRUE when the gateway accepted it.
BOOL WriteDeviceParams(CSerialPort& port, DeviceParams& block);
