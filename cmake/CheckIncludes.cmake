# The rooms above os/, raster/, codecs/ and ui/ must stay free of toolkit, codec and OS
# headers, so that they build and test without a display; no room includes a room above it;
# and within a room, no file includes its own room's headers in a circle. A wrong include
# fails the build here, not in review.
#
# charmaker_forbid_platform_includes(<target> <folder> [PLATFORM] [ABOVE room...]
#                                    [CIRCLES file...]) adds a build step that scans every
# source and header of <folder> before <target> compiles. The rooms named after ABOVE are the
# ones above this room, which it may not include: arrows point down only. PLATFORM marks one of
# the rooms that wrap the toolkit, the codecs and the system, which may include their headers.
# A file is its header and its source together (export.h and export.cpp); CIRCLES names those
# (without extension) of the circles known today, which may stay in one another's circle until
# they are taken apart; any other circle fails.
set(CHARMAKER_INCLUDE_SCANNER ${CMAKE_CURRENT_LIST_DIR}/ScanIncludes.cmake)

function(charmaker_forbid_platform_includes target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "PLATFORM" "" "ABOVE;CIRCLES")
  string(REPLACE ";" "|" above "${arg_ABOVE}")
  string(REPLACE ";" "|" circles "${arg_CIRCLES}")
  get_filename_component(room ${folder} NAME)
  set(platform OFF)
  if(arg_PLATFORM)
    set(platform ON)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources)
  string(REPLACE ";" "\n" lines "${sources}")
  file(WRITE ${list_file} "${lines}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSTAMP=${stamp} -DLIST=${list_file} -DABOVE=${above}
            -DROOM=${room} -DPLATFORM=${platform} -DCIRCLES=${circles}
            -P ${CHARMAKER_INCLUDE_SCANNER}
    VERBATIM
    DEPENDS ${sources} ${CHARMAKER_INCLUDE_SCANNER}
    COMMENT "Checking that ${target} includes no platform headers, no room above it, no circle")
  # ALL: a header-only room (errors) is never built itself, yet its check must run.
  add_custom_target(${target}_include_check ALL DEPENDS ${stamp})
  get_target_property(kind ${target} TYPE)
  if(NOT kind STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(${target} ${target}_include_check)
  endif()
endfunction()
