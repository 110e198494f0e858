#pragma once
// Request frames of the gateway's configuration protocol.
#include <cstdint>

#include "protocol/device_params.h"

constexpr std::uint8_t CMD_READ_PARAMS = 0xFD;
constexpr std::uint8_t CMD_WRITE_PARAMS = 0xFE;

constexpr int FRAME_HEADER_SIZE = 11;
constexpr int READ_REQUEST_SIZE = 13;   // header + trailer
constexpr int WRITE_REQUEST_SIZE = 49;  // header + block + trailer
constexpr int READ_REPLY_SIZE = 41;     // address, code, status, block, trailer
constexpr int WRITE_REPLY_SIZE = 5;     // address, code, status, trailer
constexpr int REPLY_BUFFER_SIZE = 500;
constexpr int READ_REPLY_PAYLOAD_OFFSET = 3;

// Every request starts with this tag, without terminator.
constexpr char FRAME_TAG[] = "VORDANE";
constexpr int FRAME_TAG_SIZE = 7;

// Header and room for the trailer; Transact fills the trailer.
void BuildReadRequest(std::uint8_t out[READ_REQUEST_SIZE], std::int32_t address);
void BuildWriteRequest(std::uint8_t out[WRITE_REQUEST_SIZE], std::int32_t address,
                       const DeviceParams& sealedBlock);
