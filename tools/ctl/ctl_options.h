#pragma once
// Command line of kt5530ctl.
#include <string>

#include "platform/win_types.h"

struct CtlOptions {
    std::string port;
    DWORD baud = 9600;
    int parity = 0;    // index of None, Odd, Even
    int stopBits = 0;  // index of 1bit, 2bits
    int address = 1;
    bool addressGiven = false;  // scan asks address 0 unless --addr is given
    bool all = false;           // scan: every setting, not just the first that answers
    bool longList = false;      // ports: each name with what the port is
    bool trace = false;
    bool help = false;
    bool version = false;
    std::string command;  // ports, read, write, scan or modbus
    std::string file;     // write: FILE or "-"

    // modbus: the read (its address is --addr), the float columns (-1: all
    // four orders, else a FloatOrder), the 32-bit integers too, and polling.
    long modbusFunction = 3;
    long modbusStart = 0;
    long modbusCount = 1;
    int floatOrder = -1;
    bool ints = false;
    long everyMs = 0;  // 0: one read
    long times = 0;    // with everyMs: rounds; 0: until stopped
};

// False on a usage error, with error saying what is wrong.
bool ParseCtlOptions(int argc, char** argv, CtlOptions& options, std::string& error);

// The text of --help.
std::string CtlHelpText();
