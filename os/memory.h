// How much the process holds on its heap, so that long runs can show their memory stays
// flat.
#pragma once

#include <cstdint>

// Bytes allocated (malloc and new, the toolkit's included) and not yet freed. Under
// AddressSanitizer this is the sanitizer's own count, which leaves out freed blocks waiting
// in its quarantine.
uint64_t HeapBytesInUse();
