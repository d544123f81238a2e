# Writes the sample stand-ins for file numbers 1, 2, 3 and 5 of one level:
# a few hundred bytes naming the level and the file, or padded to the shipped
# size with FULL_SIZE.
# Arguments: -DINDEX=<version index> -DOUT_DIR=<folder> -DFULL_SIZE=<ON|OFF>
include(${CMAKE_CURRENT_LIST_DIR}/../../switching/level_table.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/padding.cmake)

list(GET KORVELLE_LEVEL_LABELS ${INDEX} label)
foreach(number 1 2 3 5)
    math(EXPR position "${number} - 1")
    list(GET KORVELLE_GAME_FILE_NAMES ${position} game_file)
    set(name "${INDEX}${number}EXE")
    set(text "Korvelle sample payload ${name}\n")
    string(APPEND text "level ${label} (version index ${INDEX}), file ${number}: ${game_file}\n")
    string(APPEND text "A stand-in for the game's own file of this level; not the game file.\n")
    foreach(row RANGE 1 4)
        string(APPEND text "${name} ${label} ${game_file} row ${row} .........................\n")
    endforeach()
    set(path "${OUT_DIR}/${name}")
    file(WRITE "${path}" "${text}")
    if(FULL_SIZE)
        list(GET KORVELLE_LEVEL_SIZES_${INDEX} ${position} size)
        korvelle_pad_file("${path}" ${size} "${name}")
    endif()
endforeach()
