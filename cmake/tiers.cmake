# The tiers, enforced by the build: a portable library (digest, utf8,
# option_names, switching, shell, texts, command_line, operations, window_words,
# elevation, colour_scheme, the in-memory platform) builds natively and reaches
# the OS only through the interfaces in platform/. Declaring a library portable makes configuring fail
# when it links anything but libraries declared portable, or when any source or
# header in its folder (subfolders included) includes the Win32 layer, the
# window, or a header that is neither a C or C++ standard header nor one of the
# dependencies' below. So <windows.h>, <winreg.h>, <shellapi.h>, <io.h> and the
# rest of the MinGW-w64 include folder are refused without the cross compiler.
set(KORVELLE_WIN32_TIER_TARGETS korvelle_platform_win32)
# The project's folders portable code must not include: the Win32 layer, the window.
get_filename_component(KORVELLE_TIER_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(KORVELLE_WIN32_TIER_FOLDERS platform/win32 app)
# The header-only libraries portable code may use (cmake/third_party.cmake).
set(KORVELLE_PORTABLE_DEPENDENCY_HEADERS CLI/ nlohmann/)
# C++20's headers and C17's.
set(KORVELLE_STANDARD_HEADERS
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
    charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
    condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib
    cstring ctime cuchar cwchar cwctype deque exception execution filesystem format
    forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
    istream iterator latch limits list locale map memory memory_resource mutex new numbers
    numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
    string_view strstream syncstream system_error thread tuple type_traits typeindex
    typeinfo unordered_map unordered_set utility valarray variant vector version
    assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h
    locale.h math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h
    stdint.h stdio.h stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h
    wchar.h wctype.h)
set(KORVELLE_SOURCE_PATTERNS *.h *.hpp *.inl *.h.in *.c *.cc *.cpp *.cxx)

# The folders a quoted or angle-bracket include of target is looked up in, as the
# compiler does before the system's folders: its own and what its links pass on.
function(korvelle_tier_include_dirs target out)
    set(dirs "")
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(interface_dirs ${current} INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
        set(more_dirs ${interface_dirs})
        set(more_links ${interface_links})
        if(current STREQUAL target)
            get_target_property(own_dirs ${current} INCLUDE_DIRECTORIES)
            get_target_property(own_links ${current} LINK_LIBRARIES)
            list(APPEND more_dirs ${own_dirs})
            list(APPEND more_links ${own_links})
        endif()
        foreach(dir IN LISTS more_dirs)
            if(dir AND NOT dir MATCHES "-NOTFOUND$" AND NOT dir MATCHES "\\$<")
                list(APPEND dirs ${dir})
            endif()
        endforeach()
        foreach(link IN LISTS more_links)
            if(link AND NOT link MATCHES "\\$<")  # $<LINK_ONLY:…> passes on no folders
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES dirs)
    set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Appends to out what file includes that portable code must not.
function(korvelle_tier_check_file file include_dirs out)
    set(problems ${${out}})
    get_filename_component(file_dir ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line MATCHES "^#[ \t]*include[ \t]*<([^>]+)>")
            set(name ${CMAKE_MATCH_1})
            set(shown "<${name}>")
            set(search ${include_dirs})
        elseif(line MATCHES "^#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(name ${CMAKE_MATCH_1})
            set(shown "\"${name}\"")
            set(search ${file_dir} ${include_dirs})
        else()
            list(APPEND problems "${file}: an include the tier check cannot read (${line})")
            continue()
        endif()
        set(resolved "")
        foreach(dir IN LISTS search)
            if(EXISTS ${dir}/${name} AND NOT IS_DIRECTORY ${dir}/${name})
                get_filename_component(resolved ${dir}/${name} ABSOLUTE)
                break()
            endif()
        endforeach()
        set(win32_side FALSE)
        foreach(folder IN LISTS KORVELLE_WIN32_TIER_FOLDERS)
            string(FIND "${resolved}" "${KORVELLE_TIER_ROOT}/${folder}/" at)
            if(name MATCHES "^${folder}/" OR at EQUAL 0)
                set(win32_side TRUE)
            endif()
        endforeach()
        if(win32_side)
            list(APPEND problems
                "${file}: portable code must not include the window or the Win32 layer (${shown})")
            continue()
        endif()
        if(resolved OR name IN_LIST KORVELLE_STANDARD_HEADERS)
            continue()  # the project's own, or the standard library
        endif()
        set(dependency FALSE)
        foreach(prefix IN LISTS KORVELLE_PORTABLE_DEPENDENCY_HEADERS)
            string(FIND "${name}" "${prefix}" at)
            if(at EQUAL 0)
                set(dependency TRUE)
            endif()
        endforeach()
        if(NOT dependency)
            list(APPEND problems "${file}: portable code must not include ${shown}, which is not a C or C++ standard header (the OS is reached through platform/)")
        endif()
    endforeach()
    set(${out} ${problems} PARENT_SCOPE)
endfunction()

function(korvelle_check_portable target)
    set(problems "")
    get_target_property(libraries ${target} LINK_LIBRARIES)
    get_target_property(interface_libraries ${target} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS libraries interface_libraries)
        if(NOT library OR library MATCHES "-NOTFOUND$")
            continue()
        endif()
        if(library MATCHES "^\\$<LINK_ONLY:(.+)>$")
            set(library ${CMAKE_MATCH_1})
        endif()
        if(library IN_LIST KORVELLE_WIN32_TIER_TARGETS)
            list(APPEND problems "${target} is portable and must not link ${library}")
        elseif(NOT TARGET ${library})
            list(APPEND problems
                "${target} is portable and links ${library}, which is not a library declared portable")
        else()
            get_target_property(library_portable ${library} KORVELLE_PORTABLE)
            if(NOT library_portable)
                list(APPEND problems
                    "${target} is portable and links ${library}, which is not declared portable")
            endif()
        endif()
    endforeach()

    # Every source and header in the target's folder and its subfolders; a
    # subfolder with a CMakeLists.txt of its own is another library's
    # (platform/win32, platform/memory) and is checked as that one, if portable.
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(patterns "")
    foreach(pattern IN LISTS KORVELLE_SOURCE_PATTERNS)
        list(APPEND patterns ${source_dir}/${pattern})
    endforeach()
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${patterns})
    file(GLOB_RECURSE other_libraries LIST_DIRECTORIES false ${source_dir}/*/CMakeLists.txt)
    foreach(other IN LISTS other_libraries)
        get_filename_component(other_dir ${other} DIRECTORY)
        string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" other_dir "${other_dir}")
        list(FILTER found EXCLUDE REGEX "^${other_dir}/")
    endforeach()
    get_target_property(sources ${target} SOURCES)
    set(files ${found})
    foreach(source IN LISTS sources)
        if(NOT source OR source MATCHES "-NOTFOUND$" OR source MATCHES "\\$<")
            continue()
        endif()
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
        if(EXISTS ${source})  # else generated at build time
            list(APPEND files ${source})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES files)
    list(SORT files)

    korvelle_tier_include_dirs(${target} include_dirs)
    foreach(file IN LISTS files)
        korvelle_tier_check_file(${file} "${include_dirs}" problems)
    endforeach()
    if(problems)
        list(JOIN problems "\n" text)
        # Every portable target is checked before configuring stops.
        message(SEND_ERROR "${text}")
    endif()
endfunction()

# Marks target portable; the checks run once every directory has been read,
# so a link added later is caught as well.
function(korvelle_portable_library target)
    set_target_properties(${target} PROPERTIES KORVELLE_PORTABLE TRUE)
    # A deferred call reads its arguments when it runs: pass the name as text.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL korvelle_check_portable [[${target}]])")
endfunction()
