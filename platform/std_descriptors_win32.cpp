#include "platform/std_descriptors.h"

// A Windows program's standard handles are not numbers a later open can
// reuse: a missing one stays missing, and a port never takes its place.
bool EnsureStdDescriptorsOpen() { return true; }
