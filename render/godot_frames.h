// The Godot 4 SpriteFrames text resource (.tres) beside a sprite sheet: one AtlasTexture per
// stored rectangle of the PNG, and the animations with their frames in play order, so that an
// AnimatedSprite2D plays the sheet without any import step.
#pragma once

#include <string>

#include "render/sheet_info.h"

// The whole .tres text for info. The texture is named by info.image alone, a path relative
// to the .tres, which is therefore written beside the PNG; the pair keeps working wherever
// it is copied inside a project. Frames equal in rectangle and place share one AtlasTexture;
// a trimmed frame gets a margin that puts it back in its place in the frameSide x frameSide
// frame. Every animation loops at 1000 / frameMs frames per second, every frame lasting one
// unit. Names are taken as UTF-8; bytes that are not UTF-8 are written as U+FFFD rather than
// failing the export. info.frameMs must be positive (the export options keep it in 1..60000);
// otherwise raises std::invalid_argument.
std::string GodotSpriteFrames(const TSheetInfo& info);
