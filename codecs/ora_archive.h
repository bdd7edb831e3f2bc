// The archive side of reading an OpenRaster drawing (libzip): opening it, checking what its
// directory declares before anything is unpacked, and unpacking entries while counting every
// byte, since a hostile archive can declare less than it holds. Used by codecs/ora_read.cpp.
#pragma once

#include <zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "codecs/ora.h"

struct TOraArchive {
  zip_t* zip = nullptr;
  TOraLimits limits;
  uint64_t unpacked = 0;           // bytes unpacked so far, all entries together
  std::vector<std::string> notes;  // what the reader should tell about the archive

  TOraArchive() = default;
  TOraArchive(const TOraArchive&) = delete;
  TOraArchive& operator=(const TOraArchive&) = delete;
  ~TOraArchive() {
    if (zip) zip_discard(zip);
  }
};

// Opens the archive that source holds; takes source over. Raises EDrawingError "not an
// OpenRaster file (REASON)".
void OpenOraArchive(TOraArchive& archive, zip_source_t* source);
// A source reading the regular file at path, opened without blocking (a named pipe would wait
// for a writer). Raises EDrawingError with the system's reason, or "it is not a regular file".
zip_source_t* OraFileSource(const std::string& path);

// "1 GiB", "16 MiB", "300 bytes".
std::string SizeText(uint64_t bytes);
// "the archive would unpack to more than N".
std::string TooLargeText(const TOraArchive& archive);

// Refuses, from the directory alone, too many entries, two entries of one name, a damaged
// directory, or declared sizes over the unpacked limit.
void CheckDeclaredSizes(const TOraArchive& archive);
// The index of the entry named name, or -1.
zip_int64_t FindEntry(const TOraArchive& archive, const std::string& name);
// The unpacked bytes of entry index (called name in messages), at most cap of them and never
// more than the entry declares. Raises EDrawingError.
std::vector<uint8_t> Unpack(TOraArchive& archive, zip_int64_t index, const std::string& name,
                            uint64_t cap);
// Refuses a mimetype other than image/openraster; a missing or compressed one is a note.
void CheckMimetype(TOraArchive& archive);
// The width and height that the PNG in entry index declares in its header, read without
// unpacking the rest; 0 x 0 when it is no PNG.
std::pair<uint64_t, uint64_t> DeclaredPngSize(TOraArchive& archive, zip_int64_t index,
                                              const std::string& src);
