# Header-only libraries from Debian's packages (libcli11-dev, nlohmann-json3-dev).
#
# The cross compiler must never see the host's /usr/include, so each library gets an
# include folder of its own under the build folder that holds only a link to its
# headers:
#
#   korvelle_cli11  <CLI/CLI.hpp>
#   korvelle_json   <nlohmann/json.hpp>

set(KORVELLE_HOST_INCLUDE_DIR /usr/include CACHE PATH
    "Where the host's header-only packages (CLI11, nlohmann-json) are installed")

function(korvelle_header_only_library target folder probe package)
    set(source ${KORVELLE_HOST_INCLUDE_DIR}/${folder})
    if(NOT EXISTS ${source}/${probe})
        message(FATAL_ERROR "${source}/${probe} not found: run scripts/setup.sh "
            "(Debian package ${package})")
    endif()
    set(own_dir ${CMAKE_BINARY_DIR}/third_party/${target})
    file(MAKE_DIRECTORY ${own_dir})
    if(NOT EXISTS ${own_dir}/${folder})
        file(CREATE_LINK ${source} ${own_dir}/${folder} SYMBOLIC)
    endif()
    add_library(${target} INTERFACE)
    # SYSTEM: the packages' own warnings are not ours to fix.
    target_include_directories(${target} SYSTEM INTERFACE ${own_dir})
    # Plain standard C++: portable libraries may use them.
    set_target_properties(${target} PROPERTIES KORVELLE_PORTABLE TRUE)
endfunction()

korvelle_header_only_library(korvelle_cli11 CLI CLI.hpp libcli11-dev)
korvelle_header_only_library(korvelle_json nlohmann json.hpp nlohmann-json3-dev)
