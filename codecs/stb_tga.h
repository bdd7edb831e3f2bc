// The TGA loader of stb_image, compiled into this library alone (stb_tga.c) so that it is
// built, instrumented and fuzzed with the program. Only this C interface leaves that file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Reads the header: 1 with the size in pixels when data looks like a TGA file stb can read.
int StbTgaInfo(const uint8_t* data, size_t size, int* width, int* height);
// Decodes to 8-bit RGBA rows, top row first; NULL on failure. Free with StbTgaFree.
uint8_t* StbTgaLoadRgba(const uint8_t* data, size_t size, int* width, int* height);
void StbTgaFree(uint8_t* pixels);

#ifdef __cplusplus
}
#endif
