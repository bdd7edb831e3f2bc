#include "raster/image.h"

#include <atomic>

uint64_t NextImageSerial() {
  // Image sets load on any thread (a batch exports on several at once).
  static std::atomic<uint64_t> serial = 0;
  return ++serial;
}

std::shared_ptr<TImageStrip> NewImageStrip() {
  auto strip = std::make_shared<TImageStrip>();
  strip->serial = NextImageSerial();
  return strip;
}
