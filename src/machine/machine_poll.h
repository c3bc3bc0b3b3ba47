// Internal to the machine: the host poll that every port and input read makes.
#pragma once

#include "machine/host.h"

// Lets the host move its clock and deliver input, then reports every retrace
// that began since the last call to the host as a finished frame.
void MachinePollHost(PollKind kind);
