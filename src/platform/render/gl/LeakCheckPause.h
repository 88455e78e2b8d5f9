#pragma once

// Private to the OpenGL backend. Mesa's software driver keeps driver-side objects for the life of the
// context and builds more of them lazily on later draws; the leak checker of sanitized builds cannot tell
// them from ours, and the driver's code is gone (unloaded) by the time it reports. Calls into the driver
// run inside this scope so that only leaks of our own show up.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QUIBBET_DRIVER_SCOPE __lsan::ScopedDisabler quibbet_driver_scope
#else
#define QUIBBET_DRIVER_SCOPE
#endif
