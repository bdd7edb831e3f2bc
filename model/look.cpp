#include "model/look.h"

uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void RandomizeCells(TCharacter& character, const TTextMap& cellCounts, uint64_t& state) {
  for (const auto& [part, countText] : cellCounts) {
    int32_t count = TextToInt(countText);
    if (count < 1) continue;
    // The remainder's bias is below 2^-32 for any count a strip can have.
    character.bodypart[part] = IntToText(int32_t(NextRandom(state) % uint64_t(count)));
  }
}

void DefaultLook(TCharacter& character, const TTextMap& parts) {
  character.bodypart.clear();
  character.bodypartr.clear();
  character.bodypartg.clear();
  character.bodypartb.clear();
  for (const auto& [part, value] : parts) {
    character.bodypart[part] = "0";
    character.bodypartr[part] = "255";
    character.bodypartg[part] = "255";
    character.bodypartb[part] = "255";
  }
}
