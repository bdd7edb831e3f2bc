#include "os/memory.h"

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
