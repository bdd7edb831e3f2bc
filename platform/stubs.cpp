// Temporary definitions until the codecs and the drawing layer land; each owner deletes
// its part.
#include "platform/decode.h"
#include "platform/png_writer.h"

std::optional<TRgbaImage> DecodePng(const uint8_t*, size_t) { return std::nullopt; }
std::optional<TRgbaImage> DecodeJpeg(const uint8_t*, size_t) { return std::nullopt; }
std::optional<TRgbaImage> DecodeBmp(const uint8_t*, size_t) { return std::nullopt; }
std::optional<TRgbaImage> DecodeTga(const uint8_t*, size_t) { return std::nullopt; }
std::optional<TRgbaImage> DecodeImage(const uint8_t*, size_t) { return std::nullopt; }

struct TPngWriter::TState {};
TPngWriter::TPngWriter(const std::string&, uint32_t, uint32_t) {}
TPngWriter::~TPngWriter() = default;
void TPngWriter::WriteRow(const uint8_t*) {}
void TPngWriter::Finish() {}
std::vector<uint8_t> EncodePng(const TRgbaImage&) { return {}; }
