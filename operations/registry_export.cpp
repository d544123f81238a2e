/*
 * Writes the registry entries to path once preamble lets the folder through; with no answers and
 * no dialog passed, it asks nothing.
 */
#include "operations/registry_export.h"

namespace korvelle::operations {

Result exportRegistry(switching::GameSession& session, const Opening& opening,
                      const std::wstring& path, const ExportFileWriter& write) {
    Result result;
    if (!preamble(session, opening, Work::GameFiles, result, nullptr, nullptr)) return result;
    result.stage = Stage::Operation;
    result.code = write ? write(path, session.registryFile()) : session.exportRegistry(path);
    // Result starts as Done, so success needs nothing more; after a failure, code keeps the exact
    // cause.
    if (result.code == platform::error::kSuccess) return result;
    result.outcome = Outcome::Refused;
    result.exitCode = ExitCode::Refused;
    result.reason = Reason::ExportFileUnwritable;
    return result;
}

}  // namespace korvelle::operations
