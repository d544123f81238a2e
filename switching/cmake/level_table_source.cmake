# Writes the C++ level and game-file table (a header of constexpr arrays) from
# switching/level_table.cmake. Included at configure time with OUT set to the
# header to write; it is rewritten only when its content changes.
include(${CMAKE_CURRENT_LIST_DIR}/../level_table.cmake)

foreach(list_name KORVELLE_LEVEL_BUTTON_NAMES KORVELLE_LEVEL_DIGESTS)
    list(LENGTH ${list_name} length)
    if(NOT length EQUAL KORVELLE_LEVEL_COUNT)
        message(FATAL_ERROR
                "${list_name} has ${length} entries, the level table ${KORVELLE_LEVEL_COUNT}")
    endif()
endforeach()

set(levels "")
foreach(index RANGE 0 ${KORVELLE_LAST_LEVEL})
    list(GET KORVELLE_LEVEL_LABELS ${index} label)
    list(GET KORVELLE_LEVEL_BUTTON_NAMES ${index} button_name)
    list(GET KORVELLE_LEVEL_DIGESTS ${index} digest)
    list(LENGTH KORVELLE_LEVEL_SIZES_${index} size_count)
    if(NOT size_count EQUAL 5)
        message(FATAL_ERROR "KORVELLE_LEVEL_SIZES_${index} has ${size_count} sizes, not 5")
    endif()
    string(REPLACE ";" ", " sizes "${KORVELLE_LEVEL_SIZES_${index}}")
    set(names "")
    foreach(number RANGE 1 5)
        list(APPEND names "L\"${index}${number}EXE\"")
    endforeach()
    string(REPLACE ";" ", " names "${names}")
    string(APPEND levels "    {${index}, L\"${label}\", L\"${button_name}\", \"${digest}\",\n"
                         "     {${names}},\n     {${sizes}}},\n")
endforeach()

set(files "")
foreach(number RANGE 1 5)
    math(EXPR position "${number} - 1")
    list(GET KORVELLE_GAME_FILE_NAMES ${position} conversion_name)
    list(GET KORVELLE_GAME_FILE_BACKUP_NAMES ${position} backup_name)
    if(number EQUAL KORVELLE_GAME_FILE_MARKER)
        set(marker true)
    else()
        set(marker false)
    endif()
    string(APPEND files "    {${number}, L\"${conversion_name}\", L\"${backup_name}\", ${marker}},\n")
endforeach()
string(REPLACE ";" ", " backup_order "${KORVELLE_GAME_FILE_BACKUP_ORDER}")

set(content "// Generated from switching/level_table.cmake; edit that table, not this file.
// Included by switching/level_table.h only.
#pragma once

namespace korvelle::switching::generated {

inline constexpr Level kLevels[] = {
${levels}};
inline constexpr GameFile kGameFiles[] = {
${files}};
inline constexpr int kBackupOrder[] = {${backup_order}};

}  // namespace korvelle::switching::generated
")
file(CONFIGURE OUTPUT "${OUT}" CONTENT "${content}" @ONLY)
