# Checks the 65 real game files before they are embedded and copies them to
# the payload folder: each must exist with its shipped size, and each game
# executable must digest to its level's catalogue entry.
# Arguments: -DSRC_DIR=<folder with 01EXE ... 125EXE> -DOUT_DIR=<folder>
include(${CMAKE_CURRENT_LIST_DIR}/../../switching/level_table.cmake)

set(problems "")
foreach(index RANGE 0 ${KORVELLE_LAST_LEVEL})
    list(GET KORVELLE_LEVEL_LABELS ${index} label)
    foreach(number RANGE 1 5)
        math(EXPR position "${number} - 1")
        set(name "${index}${number}EXE")
        set(path "${SRC_DIR}/${name}")
        list(GET KORVELLE_LEVEL_SIZES_${index} ${position} expected_size)
        if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
            string(APPEND problems "\n  ${name}: missing (${path})")
            continue()
        endif()
        file(SIZE "${path}" size)
        if(NOT size EQUAL expected_size)
            string(APPEND problems
                   "\n  ${name}: ${size} bytes, level ${label} file ${number} has ${expected_size}")
        endif()
        if(number EQUAL 4)
            list(GET KORVELLE_LEVEL_DIGESTS ${index} expected_digest)
            file(MD5 "${path}" digest)
            if(NOT digest STREQUAL expected_digest)
                string(APPEND problems
                       "\n  ${name}: MD5 ${digest}, level ${label} is ${expected_digest}")
            endif()
        endif()
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "Payload folder ${SRC_DIR} does not hold the shipped game files:${problems}")
endif()

foreach(index RANGE 0 ${KORVELLE_LAST_LEVEL})
    foreach(number RANGE 1 5)
        file(COPY_FILE "${SRC_DIR}/${index}${number}EXE" "${OUT_DIR}/${index}${number}EXE"
             ONLY_IF_DIFFERENT)
    endforeach()
endforeach()
