// Seams for the tests, present only in the test build of the program
// (korvelle_faults.exe); the product build has no such hooks.
//  - faultPoint: throws at the start of the handler named by the environment
//    variable KORVELLE_FAULT_IN, to test how escaping exceptions are shown.
//  - withPausePoint: with KORVELLE_PAUSE_BEFORE_MOVE=N, the N-th rename
//    waits KORVELLE_PAUSE_MS (default 4000) first, so that a test can start
//    a second copy while this one is in the middle of a swap.
#pragma once

#include "platform/file_system.h"

namespace korvelle::app {

#if defined(KORVELLE_FAULT_INJECTION)
void faultPoint(const char* handlerName);
platform::FileSystem& withPausePoint(platform::FileSystem& files);
#else
inline void faultPoint(const char*) {}
inline platform::FileSystem& withPausePoint(platform::FileSystem& files) { return files; }
#endif

}  // namespace korvelle::app
