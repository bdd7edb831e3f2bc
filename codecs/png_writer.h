// PNG encoder for sprite sheets: 8-bit RGBA, no interlace, unfiltered rows (the smallest for
// flat-coloured sheets) at zlib level 7, 8 or 9, and only the IHDR, IDAT and IEND chunks. Fed one
// row at a time so that a sheet can be encoded while it is rendered.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "raster/image.h"

// How hard zlib works. Level 9 finds a few per cent more than 8 but can take several times as
// long on busy pictures (a packed sheet); 8 takes nearly twice as long as 7 there.
enum class TPngEffort {
  Quick,     // zlib level 7: a packed sheet's default, since packing takes part of its time
  Normal,    // zlib level 8
  Smallest,  // zlib level 9: what optipng -o2 picks for such sheets
};

class TPngWriter {
 public:
  // Creates (or truncates) path and writes the header. Raises EWriteError when the file
  // cannot be created.
  TPngWriter(const std::string& path, uint32_t width, uint32_t height,
             TPngEffort effort = TPngEffort::Normal);
  ~TPngWriter();  // closes the file; an unfinished file is left incomplete for the caller
  TPngWriter(const TPngWriter&) = delete;
  TPngWriter& operator=(const TPngWriter&) = delete;

  // Writes the next row: width * 4 bytes of RGBA. Raises EWriteError on a write error.
  void WriteRow(const uint8_t* rgba);
  // Ends the image and flushes and closes the file. Raises EWriteError on a write error.
  void Finish();

 private:
  struct TState;
  std::unique_ptr<TState> state;
};

// The whole PNG file for image, in memory (tools and tests).
std::vector<uint8_t> EncodePng(const TRgbaImage& image, TPngEffort effort = TPngEffort::Normal);
