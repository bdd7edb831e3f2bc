// Temporary definitions until the codecs and the drawing layer land; each owner deletes
// its part.
#include "platform/decode.h"
#include "platform/draw.h"
#include "platform/draw_qt.h"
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

struct TSurface {
  int32_t width = 0, height = 0;
};
std::shared_ptr<TSurface> CreateSurface(int32_t width, int32_t height) {
  return std::make_shared<TSurface>(TSurface{width, height});
}
int32_t SurfaceWidth(const TSurface& s) { return s.width; }
int32_t SurfaceHeight(const TSurface& s) { return s.height; }
void SetTarget(TSurface*) {}
TSurface* Target() { return nullptr; }
void SetOrigin(float, float) {}
void SetScale(float, float) {}
void SetRotation(float) {}
void SetColor(uint8_t, uint8_t, uint8_t) {}
void SetClearColor(uint8_t, uint8_t, uint8_t) {}
void Clear() {}
void DrawRect(float, float, float, float) {}
void DrawImage(const TImageStrip&, float, float, int32_t) {}
void ReadPixels(int32_t, int32_t, int32_t, int32_t, uint8_t*) {}
QImage& SurfaceImage(TSurface&) {
  static QImage image;
  return image;
}
