#pragma once
// The form values: plain integers that mirror the lists' selections (-1 when
// nothing is selected) and the numbers of the four numeric edits.
#include "protocol/device_params.h"

struct DlgForm {
    int m_nFloatFormat = 0;
    int m_nHartAddr[DEVICE_HART_CHANNELS] = {};
    int m_nHartDataSel[DEVICE_HART_CHANNELS] = {};
    int m_nHartErrorMode = 0;
    int m_nHartMaster = 0;
    int m_nRs232Parity = 0;
    int m_nRs485Parity = 0;
    int m_nPcParity = 0;
    int m_nPcStopBits = 0;
    int m_nPreambles = 1;
    int m_nRs232StopBits = 0;
    int m_nRs485StopBits = 0;
    int m_nDeviceAddr = 1;
    int m_nRs232Addr = 1;
    int m_nRs485Addr = 1;
    int m_nHartInterval = 0;
};
