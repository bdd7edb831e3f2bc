#include "platform/image.h"

uint64_t NextImageSerial() {
  static uint64_t serial = 0;
  return ++serial;
}
