// The processor time of the calling process. One file per platform defines it.
#pragma once

namespace zu::host {

// Seconds of processor time (user and system) that this process has used so far.
double processCpuSeconds();

} // namespace zu::host
