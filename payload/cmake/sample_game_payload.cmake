# Copies one level's sample game executable to its payload name (file 4),
# padded with overlay bytes to the shipped size with FULL_SIZE; the padded
# program still runs.
# Arguments: -DINDEX=<version index> -DIN=<exe> -DOUT_DIR=<folder> -DFULL_SIZE=<ON|OFF>
include(${CMAKE_CURRENT_LIST_DIR}/../../switching/level_table.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/padding.cmake)

set(path "${OUT_DIR}/${INDEX}4EXE")
file(COPY_FILE "${IN}" "${path}")
if(FULL_SIZE)
    list(GET KORVELLE_LEVEL_SIZES_${INDEX} 3 size)
    korvelle_pad_file("${path}" ${size} "${INDEX}4EXE")
endif()
