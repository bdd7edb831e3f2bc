// make_samples OUTPUT_DIR: writes the sample image sets and animations under OUTPUT_DIR
// (imagesets/..., animations/...). The shipped data/ folder is this program's output.
#include <cstdio>
#include <exception>

#include "tools/samples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples OUTPUT_DIR\n");
    return 2;
  }
  try {
    WriteSampleFiles(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_samples: %s\n", e.what());
    return 1;
  }
  return 0;
}
