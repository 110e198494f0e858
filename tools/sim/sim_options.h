#pragma once
// Command line of kt5530-sim.
#include <string>

#include "sim_faults.h"
#include "sim_modbus.h"

struct SimOptions {
    std::string device;     // real serial port instead of a pseudo-terminal
    std::string link;       // symbolic link to publish the port under
    std::string blockFile;  // field=value file the block lives in
    std::string blockHex;   // starting block as 36 hex bytes
    int address = 1;
    unsigned baud = 9600;
    int parity = 0;         // 0 none, 1 odd, 2 even
    int stopBits = 1;
    SimFaults faults;
    long faultCount = -1;   // replies the faults apply to; -1 every reply
    long faultSkip = 0;     // replies sent clean before the faults begin
    bool echo = false;      // hand each request back before answering, as an echoing RS485 adapter does
    long hangUpAfter = -1;  // requests answered before the line hangs up at the next; -1 never
    SimModbusPort modbusPort = SimModbusPort::Rs485;
    std::uint8_t failingChannels = 0;  // bit n-1: channel n fails
    bool restartAfterWrite = false;    // a power cycle after each accepted write
    bool verbose = false;
    bool help = false;
    bool version = false;
};

// False on a usage error, with error saying what is wrong.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

// Line bits per character: start bit, 8 data bits, parity bit if any, stop bits.
double SimBitsPerChar(const SimOptions& options);

void PrintSimHelp();
