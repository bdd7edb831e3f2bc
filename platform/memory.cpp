#include "platform/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define CHARMAKER_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHARMAKER_HEAP_FROM_SANITIZER 1
#endif
#endif

#ifdef CHARMAKER_HEAP_FROM_SANITIZER
#include <cstddef>

// The sanitizer runtime's own count (GCC ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();

uint64_t HeapBytesInUse() {
  return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>

uint64_t HeapBytesInUse() {
  struct mallinfo2 info = mallinfo2();
  return uint64_t(info.uordblks) + uint64_t(info.hblkhd);  // arenas, then mapped blocks
}
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__) && defined(__linux__) && !defined(CHARMAKER_HEAP_FROM_SANITIZER)
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#endif

void AdviseLargePages(uintptr_t start, uintptr_t end) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const uintptr_t from = (start + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  const uintptr_t to = end / kLargePageBytes * kLargePageBytes;
  // Only a hint: without large pages, or if it fails, memory works as before.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)start, (void)end;
#endif
}

void PrepareHeapForLargePages() {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE) && \
    !defined(CHARMAKER_HEAP_FROM_SANITIZER)
  constexpr size_t kGrowth = size_t(12) << 20;
  // Up to 16 MiB freed at the heap's top stays for the next blocks.
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
  // The heap grows once by 12 MiB, taken as one block and freed at once, so that malloc's
  // own bookkeeping touches only the growth's two ends; the whole large pages in between,
  // not yet touched, are advised.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 0);
  const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
  static void* volatile block;  // volatile: the compiler may not drop the calls
  block = malloc(kGrowth);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  free(block);
  mallopt(M_TOP_PAD, 128 << 10);  // the usual padding from here on
  // Every thread allocates from this heap: the toolkit's warm-up thread would otherwise map
  // an arena of its own and grow it page by page while the main thread starts the toolkit.
  mallopt(M_ARENA_MAX, 1);
  // From here, blocks below 4 MiB (the window's back buffer among them) come from the heap
  // rather than from mappings of their own.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  AdviseLargePages(start, end);
#endif
}
