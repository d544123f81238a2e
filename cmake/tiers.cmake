# The tiers, enforced by the build: a portable library (digest, switching,
# shell, texts, command_line, operations, elevation, colour_scheme, the
# in-memory platform) builds natively and reaches the OS
# only through the interfaces in platform/. Declaring a library portable makes
# configuring fail when it links the Win32 layer or one of its sources
# includes windows.h or a Win32-layer header.
set(KORVELLE_WIN32_TIER_TARGETS korvelle_platform_win32)

function(korvelle_check_portable target)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    get_target_property(interface_libraries ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS libraries interface_libraries)
        if(library IN_LIST KORVELLE_WIN32_TIER_TARGETS)
            message(FATAL_ERROR "${target} is portable and must not link ${library}")
        endif()
        if(TARGET ${library})
            get_target_property(library_portable ${library} KORVELLE_PORTABLE)
            if(NOT library_portable AND library MATCHES "^korvelle_")
                message(FATAL_ERROR
                    "${target} is portable and links ${library}, which is not declared portable")
            endif()
        endif()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(GLOB headers ${source_dir}/*.h)
    foreach(source IN LISTS sources headers)
        if(NOT IS_ABSOLUTE ${source})
            set(source ${source_dir}/${source})
        endif()
        if(NOT EXISTS ${source})
            continue()  # generated at build time
        endif()
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([Ww]indows\\.h|platform/win32/|app/)")
        if(includes)
            list(GET includes 0 first)
            string(STRIP "${first}" first)
            message(FATAL_ERROR
                "${source}: portable code must not use the window or the Win32 layer (${first})")
        endif()
    endforeach()
endfunction()

# Marks target portable; the checks run once every directory has been read,
# so a link added later is caught as well.
function(korvelle_portable_library target)
    set_target_properties(${target} PROPERTIES KORVELLE_PORTABLE TRUE)
    # A deferred call reads its arguments when it runs: pass the name as text.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL korvelle_check_portable [[${target}]])")
endfunction()
