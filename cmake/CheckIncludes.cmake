# The rooms above os/, raster/, codecs/ and ui/ must stay free of toolkit, codec and OS
# headers, so that they build and test without a display. A wrong include fails the build
# here, not in review.
#
# charmaker_forbid_platform_includes(<target> <folder> [ABOVE room...]) adds a build step that
# scans every source and header of <folder> before <target> compiles. The rooms named after
# ABOVE are the ones above this room, which it may not include either: arrows point down only.
set(CHARMAKER_INCLUDE_SCANNER ${CMAKE_CURRENT_LIST_DIR}/ScanIncludes.cmake)

function(charmaker_forbid_platform_includes target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ABOVE")
  string(REPLACE ";" "|" above "${arg_ABOVE}")
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources)
  string(REPLACE ";" "\n" lines "${sources}")
  file(WRITE ${list_file} "${lines}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSTAMP=${stamp} -DLIST=${list_file} -DABOVE=${above}
            -P ${CHARMAKER_INCLUDE_SCANNER}
    VERBATIM
    DEPENDS ${sources} ${CHARMAKER_INCLUDE_SCANNER}
    COMMENT "Checking that ${target} includes no platform headers and no room above it")
  add_custom_target(${target}_include_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_include_check)
endfunction()
