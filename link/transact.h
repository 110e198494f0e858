#pragma once
// One request/response exchange with the gateway over an open port.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "link/frame_trace.h"
#include "link/reply_judgement.h"
#include "link/serial_port.h"

// Largest chunk taken from the driver in one poll pass.
constexpr int XFER_MAX_CHUNK = 255;

// Receive deadline in ms, counted from the end of the write:
// trunc(expected × ms-per-char + 256.0) + 500.
std::int32_t TransactDeadlineMs(float bitsPerChar, DWORD baudRate, DWORD expectedLength);

// Time in ms (rounded up) that length bytes take on the wire.
std::int32_t TransactWireTimeMs(float bitsPerChar, DWORD baudRate, DWORD length);

// What a failed exchange shows: "端口已断开：<name>" when the port's device
// has vanished (port.m_bGone), else the exchange's own message.
std::string ExchangeFailureText(const CSerialPort& port, const char* message);

// Seals request[0..n-3] with its CRC trailer (low byte first) in request[n-2..n-1],
// sends it, collects the reply into response (never more than responseSize bytes)
// until expectedLength bytes arrived or the deadline passed, and judges it
// (StoreReplyBytes and JudgeReply say how). Every whole copy of the request
// at the start of what arrives (an echoing half-duplex adapter) is dropped, and
// the deadline then grows by the request's wire time; while a copy is still
// arriving, the deadline runs from where it will end. A device that vanishes
// ends the exchange at once, with port.m_bGone set.
// Shows the failure message itself (ExchangeFailureText); returns XFER_OK, XFER_FAILED or XFER_NO_REPLY.
// When acceptedLength is given it receives the length of the frame that passed
// the CRC test (0 when none did). Precondition: port.m_bOpen.
DWORD Transact(CSerialPort& port, std::uint8_t* request, DWORD requestLength,
               std::uint8_t* response, std::size_t responseSize, DWORD expectedLength,
               DWORD* acceptedLength = nullptr);

// Transact without the message box: the same exchange and result, with the
// judgement's message left in *message (nullptr when it would show nothing);
// ExchangeFailureText gives what Transact would show.
// For callers that try many exchanges and judge them together (the gateway
// scan); the trace observer sees every frame all the same.
DWORD TransactQuietly(CSerialPort& port, std::uint8_t* request, DWORD requestLength,
                      std::uint8_t* response, std::size_t responseSize, DWORD expectedLength,
                      DWORD* acceptedLength, const char** message);

// Optional observer of every frame sent and of the bytes stored as a reply
// (for kt5530ctl --trace and the traffic view). The request (Sent) is
// reported sealed, before it is written; each dropped copy of it (Echo) and then
// the reply (Received) are reported before the reply is judged, the reply
// with n 0 when nothing was stored.
using TransactTrace = std::function<void(FrameKind kind, const std::uint8_t* data, std::size_t n)>;
void SetTransactTrace(TransactTrace trace);

// Hands one frame to the observer, if one is set: for the other exchanges on
// the same line (the MODBUS check), so that their frames are traced alike.
void TraceFrame(FrameKind kind, const std::uint8_t* data, std::size_t n);
