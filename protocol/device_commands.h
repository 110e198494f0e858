#pragma once
// One read and one write of the parameter block over an open port: what the
// window's commands and kt5530ctl both call. Failures are shown where they
// are detected (Transact's messages, or the short-reply refusal here).
#include <cstdint>

#include "link/serial_port.h"
#include "protocol/device_params.h"

// Reads the gateway at port.m_nAddress. On TRUE, out holds the received block;
// on FALSE out is untouched.
BOOL ReadDeviceParams(CSerialPort& port, DeviceParams& out);

// ReadDeviceParams without the message box: nullptr when out holds the
// received block, else the text ReadDeviceParams would show (out untouched).
// replyAddress, when given, receives the address byte the gateway answered
// with (its own address, also when it was asked at the broadcast address 0).
const char* ReadDeviceParamsQuietly(CSerialPort& port, DeviceParams& out,
                                    std::uint8_t* replyAddress = nullptr);

// Whether a read that failed with message (from ReadDeviceParamsQuietly) may
// have met the gateway at another baud rate or stop bits: nothing, too few
// bytes or no valid frame came back. The gateway's own refusals and a short
// block were heard at the right speed; a vanished port is no line setting.
bool ReadFailureMayBeLineSettings(const CSerialPort& port, const char* message);

// The read's own judgement of a reply that Transact let through (accepted:
// the length of its valid frame): it must hold a whole block. Fills out and
// returns nullptr when it does, else returns the message to show and leaves
// out untouched. No port: ReadDeviceParams shows the message.
const char* TakeReadReply(const std::uint8_t* reply, DWORD accepted, DeviceParams& out);

// Seals block (sets blockCrc) and writes it to the gateway at port.m_nAddress.
// TRUE when the gateway accepted it.
BOOL WriteDeviceParams(CSerialPort& port, DeviceParams& block);
