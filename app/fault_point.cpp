/*
 * Reads environment variables that make a named handler throw or a chosen rename wait; with them
 * unset, handlers run on and the file system is returned unwrapped.
 */
#include "app/fault_point.h"

#include "platform/forwarding_file_system.h"

#include <windows.h>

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

namespace korvelle::app {
namespace {

class PausingFileSystem final : public platform::ForwardingFileSystem {
public:
    PausingFileSystem(platform::FileSystem& inner, long pauseAt, unsigned long pauseMs)
        : ForwardingFileSystem(inner), pauseAt_(pauseAt), pauseMs_(pauseMs) {}

    // The held files' renames come here too: the base holds them by name.
    platform::ErrorCode moveFile(const std::wstring& f, const std::wstring& t) override {
        // Counts from 1: with pauseAt_ 2 the first rename passes, the second sleeps and the third
        // passes. A pauseAt_ of 0, which atol gives for text that is no number, matches none.
        if (++moves_ == pauseAt_) Sleep(pauseMs_);
        return inner().moveFile(f, t);
    }

private:
    long pauseAt_;
    unsigned long pauseMs_;
    long moves_ = 0;
};

}  // namespace

platform::FileSystem& withPausePoint(platform::FileSystem& files) {
    const char* at = std::getenv("KORVELLE_PAUSE_BEFORE_MOVE");
    if (!at) return files;
    const char* ms = std::getenv("KORVELLE_PAUSE_MS");
    // Built at the first call that gets here and kept until the program ends; later calls return
    // this same wrapper, whatever files they pass.
    static PausingFileSystem pausing(files, std::atol(at),
                                     ms ? std::strtoul(ms, nullptr, 10) : 4000);
    return pausing;
}

}  // namespace korvelle::app
