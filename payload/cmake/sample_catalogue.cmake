# Writes the catalogue of a sample build: the shipped labels with the digests
# of the sample game executables, so the tool names the sample levels.
# Arguments: -DFILES_DIR=<payload folder> -DOUT=<source file>
include(${CMAKE_CURRENT_LIST_DIR}/../../switching/level_table.cmake)

set(entries "")
foreach(index RANGE 0 ${KORVELLE_LAST_LEVEL})
    list(GET KORVELLE_LEVEL_LABELS ${index} label)
    file(MD5 "${FILES_DIR}/${index}4EXE" digest)
    string(APPEND entries "    {L\"${label}\", \"${digest}\"},\n")
endforeach()

file(WRITE "${OUT}" "// Generated from the sample game executables of this build.
#include \"payload/active_catalogue.h\"

namespace korvelle::payload {

namespace {
constexpr switching::VersionEntry kSampleCatalogue[] = {
${entries}};
}  // namespace

switching::VersionCatalogue activeCatalogue() { return kSampleCatalogue; }
bool isSampleBuild() { return true; }

}  // namespace korvelle::payload
")
