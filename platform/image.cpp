/*
 * Numbers image strips from 1 and drops a strip's tinted cells when its last owner lets go.
 */
#include "platform/image.h"

#include "platform/tint_cache.h"

uint64_t NextImageSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

std::shared_ptr<TImageStrip> NewImageStrip() {
  auto* strip = new TImageStrip;
  strip->serial = NextImageSerial();
  return std::shared_ptr<TImageStrip>(strip, [](TImageStrip* gone) {
    ForgetTintedCells(gone->serial);
    delete gone;
  });
}
