#include "app/fault_point.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace korvelle::app {

// KORVELLE_FAULT_MESSAGE, when set, is the exception's text (UTF-8).
void faultPoint(const char* handlerName) {
    const char* target = std::getenv("KORVELLE_FAULT_IN");
    if (!target || std::strcmp(target, handlerName) != 0) return;
    const char* message = std::getenv("KORVELLE_FAULT_MESSAGE");
    throw std::runtime_error(message ? std::string(message)
                                     : std::string("在 ") + handlerName + " 中注入的故障");
}

}  // namespace korvelle::app
