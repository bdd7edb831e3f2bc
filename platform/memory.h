// How much the process holds on its heap, so that long runs can show their memory stays
// flat.
#pragma once

#include <cstdint>

// Bytes allocated (malloc and new, the toolkit's included) and not yet freed. Under
// AddressSanitizer this is the sanitizer's own count, which leaves out freed blocks waiting
// in its quarantine.
uint64_t HeapBytesInUse();

// Lets the heap grow in 2 MiB pages where the system offers them, and has every thread
// allocate from it; called once at start-up, before the toolkit or any thread starts. Starting a
// window touches a few megabytes of fresh heap (the window's back buffer among them), and on a
// virtual machine every 4 KiB page touched for the first time costs ten microseconds or more.
void PrepareHeapForLargePages();

// The size of a large page, and a hint to the system to back the whole large pages lying in
// [start, end) with large pages once they are touched; nothing where it offers none.
constexpr uintptr_t kLargePageBytes = uintptr_t(2) << 20;
void AdviseLargePages(uintptr_t start, uintptr_t end);
