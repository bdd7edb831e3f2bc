#include "bench/startup_bench.h"

bool StartUpBenchAvailable() {
  return false;
}
