/*
 * Carries out one read or one write of the parameter block: build a request, exchange it over the
 * port, judge the reply. The quiet read does the work and hands failures back as text;
 * ReadDeviceParams wraps it and shows that text in a message box. A write is sealed before it is
 * sent.
 */
#include "protocol/device_commands.h"

#include <cstring>

#include "link/transact.h"
#include "platform/app_message_box.h"
#include "protocol/frames.h"
#include "texts/texts.h"

BOOL ReadDeviceParams(CSerialPort& port, DeviceParams& out)
{
    if (const char* failure = ReadDeviceParamsQuietly(port, out)) {
        AppMessageBox(ExchangeFailureText(port, failure), MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

const char* ReadDeviceParamsQuietly(CSerialPort& port, DeviceParams& out, std::uint8_t* replyAddress)
{
    std::uint8_t request[READ_REQUEST_SIZE];
    BuildReadRequest(request, port.m_nAddress);
    std::uint8_t reply[REPLY_BUFFER_SIZE] = {};
    DWORD accepted = 0;
    const char* message = nullptr;
    if (TransactQuietly(port, request, READ_REQUEST_SIZE, reply, sizeof reply, READ_REPLY_SIZE, &accepted,
                        &message) != XFER_OK)
        return message;
    if (const char* refusal = TakeReadReply(reply, accepted, out))
        return refusal;
    // Set only after the reply has been taken, so a failed read leaves the caller's address as it
    // was.
    if (replyAddress)
        *replyAddress = reply[0];
    return nullptr;
}

bool ReadFailureMayBeLineSettings(const CSerialPort& port, const char* message)
{
    if (port.m_bGone || message == nullptr)
        return false;
    // A failure is known only by its text, so it is compared by content with the wording Text
    // gives now, which has to be the wording the read returned.
    for (TextKey key : {TextKey::MsgNoReply, TextKey::MsgReplyTooShort, TextKey::MsgReplyCrc})
        if (std::strcmp(message, Text(key)) == 0)
            return true;
    return false;
}

const char* TakeReadReply(const std::uint8_t* reply, DWORD accepted, DeviceParams& out)
{
    // Transact accepts any frame with a valid trailer; a shorter one would leave
    // part of the block as whatever the buffer held.
    if (accepted < static_cast<DWORD>(READ_REPLY_SIZE))
        return Text(TextKey::MsgBlockIncomplete);
    out = DecodeDeviceParams(reply + READ_REPLY_PAYLOAD_OFFSET);
    return nullptr;
}

BOOL WriteDeviceParams(CSerialPort& port, DeviceParams& block)
{
    // Sealing comes before the request is built so that the request carries a CRC matching the
    // current fields. The caller's block keeps the new blockCrc even when the write fails.
    SealDeviceParams(block);
    std::uint8_t request[WRITE_REQUEST_SIZE];
    BuildWriteRequest(request, port.m_nAddress, block);
    std::uint8_t reply[REPLY_BUFFER_SIZE] = {};
    // The gateway's acceptance is any reply Transact lets through.
    return Transact(port, request, WRITE_REQUEST_SIZE, reply, sizeof reply, WRITE_REPLY_SIZE) ==
                   XFER_OK
               ? TRUE
               : FALSE;
}
