#include <cstdio>

int main() {
  std::fputs("charmaker: the window is not built yet\n", stderr);
  return 1;
}
