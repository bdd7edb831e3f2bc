// stb_image with only its TGA loader. File reading, HDR and the other formats stay out.
#include "codecs/stb_tga.h"

#include <limits.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384  // kMaxImageSide (decode.h); the caller checks it too
#include <stb_image.h>

int StbTgaInfo(const uint8_t* data, size_t size, int* width, int* height) {
  int components = 0;
  if (size > INT_MAX) return 0;
  return stbi_info_from_memory(data, (int)size, width, height, &components);
}

uint8_t* StbTgaLoadRgba(const uint8_t* data, size_t size, int* width, int* height) {
  int components = 0;
  if (size > INT_MAX) return NULL;
  return stbi_load_from_memory(data, (int)size, width, height, &components, 4);
}

void StbTgaFree(uint8_t* pixels) {
  stbi_image_free(pixels);
}
