#pragma once
// The commands of kt5530ctl. Each returns the exit status.
#include "ctl_options.h"

constexpr int CTL_EXIT_OK = 0;
constexpr int CTL_EXIT_FAILED = 1;
constexpr int CTL_EXIT_USAGE = 2;

int RunPorts(const CtlOptions& options);
int RunRead(const CtlOptions& options);
int RunWrite(const CtlOptions& options);
int RunScan(const CtlOptions& options);
