# Writes the catalogue this build identifies with, digesting the 65 payload
# files it embeds: per level the label, the executable's digest and the
# digests of all five files. A sample build thus names its sample levels; a
# real build's files were checked against the shipped sizes and executable
# digests before they got here.
# Arguments: -DFILES_DIR=<payload folder> -DOUT=<source file> -DSAMPLE=<ON|OFF>
include(${CMAKE_CURRENT_LIST_DIR}/../../switching/level_table.cmake)

set(entries "")
foreach(index RANGE 0 ${KORVELLE_LAST_LEVEL})
    list(GET KORVELLE_LEVEL_LABELS ${index} label)
    set(digests "")
    foreach(number RANGE 1 5)
        file(MD5 "${FILES_DIR}/${index}${number}EXE" digest)
        list(APPEND digests "\"${digest}\"")
        if(number EQUAL 4)
            set(executable_digest "${digest}")
        endif()
    endforeach()
    string(REPLACE ";" ", " digests "${digests}")
    string(APPEND entries "    {L\"${label}\", \"${executable_digest}\",\n     {${digests}}},\n")
endforeach()

if(SAMPLE)
    set(sample true)
    set(origin "the sample files of this build")
else()
    set(sample false)
    set(origin "the checked game files of this build")
endif()

file(CONFIGURE OUTPUT "${OUT}" CONTENT "// Generated from ${origin}.
#include \"payload/active_catalogue.h\"

namespace korvelle::payload {

namespace {
constexpr switching::VersionEntry kCatalogue[] = {
${entries}};
}  // namespace

switching::VersionCatalogue activeCatalogue() { return kCatalogue; }
bool isSampleBuild() { return ${sample}; }

}  // namespace korvelle::payload
" @ONLY)
