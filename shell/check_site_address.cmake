# Checks KORVELLE_SITE_ADDRESS. The address goes into a wide string literal and,
# unquoted, onto a shortcut's command line: printable ASCII only, nothing a
# literal or a command line would take apart, and no trailing slash (the home
# page form adds it). Included by the build; also runs alone with cmake -P.
set(_address "${KORVELLE_SITE_ADDRESS}")
if(NOT _address MATCHES "^[!-~]+$")
    message(FATAL_ERROR "KORVELLE_SITE_ADDRESS must be non-empty printable ASCII without spaces: "
                        "'${_address}'")
endif()
if(_address MATCHES "[\"'`\\\\]")
    message(FATAL_ERROR "KORVELLE_SITE_ADDRESS must not hold quotes or backslashes: '${_address}'")
endif()
if(_address MATCHES "/$")
    message(FATAL_ERROR "KORVELLE_SITE_ADDRESS must not end with a slash: '${_address}'")
endif()
unset(_address)
