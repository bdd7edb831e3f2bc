#include "os/memory.h"

#include <cstdlib>
#include <cstring>

#include "gtest/gtest.h"

// Small and large blocks count while held and go back when freed, which the long runs'
// memory checks rely on.
TEST(Heap, CountsBlocksWhileHeldAndReturnsThem) {
  for (size_t bytes : {size_t(64) << 10, size_t(3) << 20, size_t(40) << 20}) {
    const uint64_t before = HeapBytesInUse();
    auto* block = static_cast<char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    std::memset(block, 1, bytes);
    EXPECT_GE(HeapBytesInUse(), before + bytes) << bytes;
    std::free(block);
    EXPECT_LT(HeapBytesInUse(), before + (uint64_t(64) << 10)) << bytes;
  }
}
