# Fails when one of the files listed in LIST includes a Qt, libpng, libjpeg, zlib, stb, giflib,
# libwebp or operating-system header.
# Standard C++ headers and the project's own headers are fine.
set(forbidden_regex
    "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>\"]*|png\\.h|pngconf\\.h|jpeglib\\.h|jerror\\.h|zlib\\.h|stb_[a-z_]+\\.h|gif_lib\\.h|webp/[^>\"]*|unistd\\.h|fcntl\\.h|windows\\.h|sys/[^>\"]*|dirent\\.h|pthread\\.h|dlfcn\\.h)[>\"]")
file(STRINGS ${LIST} FILES)
set(bad "")
foreach(f IN LISTS FILES)
  file(STRINGS ${f} lines REGEX "#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${forbidden_regex}")
      string(APPEND bad "\n  ${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Only os/, raster/, codecs/ and ui/ may include toolkit, codec or OS headers:${bad}")
endif()
file(TOUCH ${STAMP})
