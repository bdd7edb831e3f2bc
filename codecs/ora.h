// OpenRaster (.ora) drawings: a zip holding stack.xml (the layer tree) and one PNG per layer,
// read and written with libzip and pugixml. The reader flattens the tree into layers in
// compositing order, each cropped to its visible pixels; the writer keeps the tree.
//
// A drawing comes from anywhere, so the reader refuses, with a reason, anything that would
// make it read outside the archive, allocate without bound or recurse without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/image.h"

struct TOraLayer {
  std::string name;                 // UTF-8 as stack.xml gives it
  std::vector<std::string> groups;  // the enclosing groups' names, outermost first, UTF-8
  int32_t x = 0, y = 0;             // canvas pixels of image's top-left corner
  double opacity = 1;               // 0..1: the layer's opacity times every enclosing group's
  bool visible = true;              // false when the layer or any enclosing group is hidden
  std::string compositeop;          // "svg:src-over" unless the layer, or else the innermost
                                    // enclosing group that sets one, sets another
  // Not premultiplied; cropped to the pixels with alpha > 0 (0x0 when there are none, and for
  // hidden layers, which are not decoded). Fully transparent pixels inside the crop read as
  // (0, 0, 0, 0): paint programs differ in the colour they keep there.
  TRgbaImage image;
};

struct TOraDrawing {
  int32_t width = 0, height = 0;   // the canvas, pixels
  std::vector<TOraLayer> layers;   // compositing order: the bottom layer first
  std::vector<std::string> notes;  // what was read although the file is not as it should be
};

// What a drawing may cost the reader. Tests lower them to reach them with small files.
struct TOraLimits {
  uint64_t unpackedbytes = uint64_t(1) << 30;  // all entries together, declared and read
  uint64_t stackbytes = uint64_t(16) << 20;    // stack.xml alone
  uint64_t entries = 10000;                    // entries in the archive
  uint64_t nodes = 10000;                      // layers and groups in stack.xml
  int32_t depth = 16;                          // groups inside groups
  // The layers' RGBA as their PNG headers declare them (a layer image named by several layers
  // counts each time) and their names: checked before any layer is decoded.
  uint64_t pixelbytes = uint64_t(1) << 30;
};

// Reads a whole .ora from memory. Raises EDrawingError (errors/errors.h) with the reason for
// anything it cannot read; the caller adds the file name. An archive holding two entries of
// one name is refused (which one a reader takes is anyone's guess); a missing or compressed
// `mimetype` is read, with a note, as paint programs differ there.
TOraDrawing ReadOra(const uint8_t* data, size_t size, const TOraLimits& limits = {});
// Reads the file at path, only reading it. Raises EDrawingError also when the file cannot be
// read, with the system's reason, and, without waiting, when it is not a regular file (a
// named pipe, a device).
TOraDrawing ReadOraFile(const std::string& path, const TOraLimits& limits = {});

struct TOraNode {    // a layer, or a group when group is true
  std::string name;  // UTF-8
  bool group = false;
  bool visible = true;
  bool locked = false;   // written as edit-locked="true", which Krita reads as a locked layer
  double opacity = 1;    // 0..1
  int32_t x = 0, y = 0;  // the layer's offset, canvas pixels
  TRgbaImage image;      // layers only
  std::vector<TOraNode> children;  // groups only, top first, as stack.xml lists them
};

// The whole .ora file: `mimetype` first and stored, stack.xml (top first), one PNG per layer
// in data/, mergedimage.png (the visible layers composited normally with their opacity, canvas
// size) and Thumbnails/thumbnail.png (the merged image reduced to at most 256 pixels on a
// side). The <image> turns MyPaint's frame on, so that MyPaint keeps the canvas when it saves
// the drawing again. Raises EWriteError (errors/errors.h) on failure.
std::vector<uint8_t> WriteOra(int32_t width, int32_t height, const std::vector<TOraNode>& top);
