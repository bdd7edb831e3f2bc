// The platform's millisecond clock, counting from system start, and a setting for tests.
#pragma once

#include <cstdint>
#include <optional>

// Milliseconds since the system started, wrapping at 2^32 as a 32-bit counter does.
uint32_t ClockMilliseconds();

// Tests freeze the clock at a value (or release it with std::nullopt).
void SetTestClock(std::optional<uint32_t> milliseconds);
