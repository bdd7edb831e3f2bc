// PNG encoding with libpng. libpng reports errors by calling our error function, which
// longjmps back into the method that called libpng; the method then raises EWriteError
// with the system's reason (or libpng's, when the system had none).
#include "codecs/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {
// One encoding in progress, to a file or to memory.
struct TPngOut {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;                    // the destination, or none when writing to memory
  std::vector<uint8_t>* memory = nullptr;  // the destination of EncodePng
  uint32_t width = 0;                      // pixels
  uint32_t height = 0;                     // pixels
  uint32_t rowsWritten = 0;
  TPngEffort effort = TPngEffort::Normal;
  std::string reason;  // why the last libpng call failed

  TPngOut() = default;
  TPngOut(const TPngOut&) = delete;
  TPngOut& operator=(const TPngOut&) = delete;
  ~TPngOut() {
    png_destroy_write_struct(&png, &info);
    if (file) std::fclose(file);
  }
};

TPngOut* StateOf(png_structp png) {
  return static_cast<TPngOut*>(png_get_io_ptr(png));
}

// Called by libpng; never returns into it. The reason is kept unless the system gave one.
[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  TPngOut* state = StateOf(png);
  if (state && state->reason.empty()) state->reason = message ? message : "PNG error";
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void WriteBytes(png_structp png, png_bytep bytes, png_size_t length) {
  TPngOut* state = StateOf(png);
  if (state->memory) {
    state->memory->insert(state->memory->end(), bytes, bytes + length);
    return;
  }
  if (std::fwrite(bytes, 1, length, state->file) != length) {
    state->reason = std::strerror(errno ? errno : EIO);
    png_error(png, "write failed");
  }
}

void FlushBytes(png_structp png) {
  TPngOut* state = StateOf(png);
  if (state->file && std::fflush(state->file) != 0) {
    state->reason = std::strerror(errno ? errno : EIO);
    png_error(png, "write failed");
  }
}

[[noreturn]] void RaiseWriteError(TPngOut& state) {
  std::string reason = state.reason.empty() ? "PNG error" : state.reason;
  state.reason.clear();
  throw EWriteError(reason);
}

int ZlibLevel(TPngEffort effort) {
  switch (effort) {
    case TPngEffort::Quick:
      return 7;
    case TPngEffort::Normal:
      return 8;
    case TPngEffort::Smallest:
      return 9;
  }
  return 8;
}

// Sets up libpng for 8-bit RGBA and writes the header chunk. False on failure.
bool Start(TPngOut* state) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_set_write_fn(state->png, state, WriteBytes, FlushBytes);
  // A sheet may be wider than libpng's default guard against absurd sizes.
  png_set_user_limits(state->png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  // Sheets are mostly flat colour and clear runs: unfiltered rows compress a quarter smaller
  // than the per-row guess libpng makes, and a high level with the default strategy finds the
  // long repeats between cells. One IDAT chunk per MiB rather than per 8 KiB saves headers.
  png_set_filter(state->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(state->png, ZlibLevel(state->effort));
  png_set_compression_strategy(state->png, Z_DEFAULT_STRATEGY);
  png_set_compression_buffer_size(state->png, 1 << 20);
  png_set_IHDR(state->png, state->info, state->width, state->height, 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(state->png, state->info);
  return true;
}

bool WriteOneRow(TPngOut* state, const uint8_t* rgba) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_write_row(state->png, rgba);
  return true;
}

bool End(TPngOut* state) {
  if (setjmp(png_jmpbuf(state->png))) return false;
  png_write_end(state->png, nullptr);
  return true;
}

void CreateLibpng(TPngOut& state) {
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  if (!state.png || !state.info) throw EWriteError(std::strerror(ENOMEM));
  if (!Start(&state)) RaiseWriteError(state);
}
}  // namespace

struct TPngWriter::TState {
  TPngOut out;
};

TPngWriter::TPngWriter(const std::string& path, uint32_t width, uint32_t height, TPngEffort effort)
    : state(std::make_unique<TState>()) {
  state->out.effort = effort;
  state->out.width = width;
  state->out.height = height;
  errno = 0;
  state->out.file = std::fopen(path.c_str(), "wb");
  if (!state->out.file) throw EWriteError(std::strerror(errno ? errno : EIO));
  CreateLibpng(state->out);
}

TPngWriter::~TPngWriter() = default;

void TPngWriter::WriteRow(const uint8_t* rgba) {
  if (state->out.rowsWritten >= state->out.height)
    throw std::logic_error("TPngWriter: more rows than the image's height");
  if (!WriteOneRow(&state->out, rgba)) RaiseWriteError(state->out);
  ++state->out.rowsWritten;
}

void TPngWriter::Finish() {
  if (state->out.rowsWritten != state->out.height)
    throw std::logic_error("TPngWriter: finished before the last row");
  if (!End(&state->out)) RaiseWriteError(state->out);
  FILE* file = state->out.file;
  state->out.file = nullptr;
  errno = 0;
  if (file && std::fclose(file) != 0) throw EWriteError(std::strerror(errno ? errno : EIO));
}

std::vector<uint8_t> EncodePng(const TRgbaImage& image, TPngEffort effort) {
  std::vector<uint8_t> bytes;
  TPngOut state;
  state.effort = effort;
  state.memory = &bytes;
  state.width = uint32_t(image.width);
  state.height = uint32_t(image.height);
  CreateLibpng(state);
  for (int32_t y = 0; y < image.height; ++y)
    if (!WriteOneRow(&state, image.pixels.data() + size_t(y) * size_t(image.width) * 4))
      RaiseWriteError(state);
  if (!End(&state)) RaiseWriteError(state);
  return bytes;
}
