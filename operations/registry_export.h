// The game's registry entries written as a .reg file; the registry is not
// touched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "operations/preamble.h"
#include "operations/result.h"
#include "platform/error.h"
#include "switching/game_session.h"

namespace korvelle::operations {

// Writes a file's bytes at path; empty: through the session's file system.
using ExportFileWriter =
    std::function<platform::ErrorCode(const std::wstring& path, const std::vector<std::uint8_t>&)>;

// code: the write's.
Result exportRegistry(switching::GameSession& session, const Opening& opening,
                      const std::wstring& path, const ExportFileWriter& write = {});

}  // namespace korvelle::operations
