/*
 * Reads the monotonic clock as a 32-bit count that wraps after about 49.7 days, unless a test
 * value is set.
 */
#include "os/clock.h"

#include <ctime>

namespace {
std::optional<uint32_t> testClock;
}

uint32_t ClockMilliseconds() {
  if (testClock) return *testClock;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
  return uint32_t(ms);
}

void SetTestClock(std::optional<uint32_t> milliseconds) {
  testClock = milliseconds;
}
