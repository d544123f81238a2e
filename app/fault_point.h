// A seam for testing how escaping exceptions are shown: the test build of the
// program (korvelle_faults.exe) throws at the start of the handler named by the
// environment variable KORVELLE_FAULT_IN. The product build has no such hook.
#pragma once

namespace korvelle::app {

#if defined(KORVELLE_FAULT_INJECTION)
void faultPoint(const char* handlerName);
#else
inline void faultPoint(const char*) {}
#endif

}  // namespace korvelle::app
