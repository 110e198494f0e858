#pragma once
// Control IDs of the configuration window. Every part of the window names
// its controls by these numbers; tests reach them the same way.
#include "platform/win_types.h"  // IDOK, IDCANCEL

constexpr int IDC_STATIC = -1;
constexpr int IDC_PORT = 1000;
constexpr int IDC_PC_BAUD = 1001;
constexpr int IDC_PC_PARITY = 1002;
constexpr int IDC_OPEN_PORT = 1003;
constexpr int IDC_RS485_BAUD = 1004;
constexpr int IDC_READ = 1005;
constexpr int IDC_RS485_PARITY = 1006;
constexpr int IDC_PC_STOPBITS = 1007;
constexpr int IDC_RS485_STOPBITS = 1008;
constexpr int IDC_DEVICE_ADDR = 1009;
constexpr int IDC_ADDR_SET = 1010;
constexpr int IDC_HART_ADDR1 = 1012;     // channels 1..8 on 1012..1019
constexpr int IDC_HART_DATASEL1 = 1020;  // channels 1..8 on 1020..1027
constexpr int IDC_WORK_MODE = 1028;
constexpr int IDC_HART_INTERVAL = 1029;
constexpr int IDC_HART_MASTER = 1030;
constexpr int IDC_PREAMBLES = 1031;
constexpr int IDC_FLOAT_FORMAT = 1032;
constexpr int IDC_RS232_BAUD = 1033;
constexpr int IDC_RS232_PARITY = 1034;
constexpr int IDC_RS232_STOPBITS = 1035;
constexpr int IDC_WRITE = 1036;
constexpr int IDC_LBL_WORK_MODE = 1062;
constexpr int IDC_RS485_ADDR = 1070;
constexpr int IDC_RS232_ADDR = 1072;
constexpr int IDC_HART_ERROR = 1074;
constexpr int IDC_LBL_BROADCAST = 1075;

// Command of the window menu that opens the About box (low four bits ignored).
constexpr unsigned IDM_ABOUTBOX = 0x10;
