// Animation files: a 5-byte header (lead byte, frame count F, joint count J, little-endian
// u8/u16/u16) followed by F x J joint records, frame by frame. A record is id (u16), parent
// id (u16), name length L (i32), L name bytes, x and y (f32).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/records.h"

// Reads animations/ + name. The animation's name is name, unchanged.
// Raises EMessage "Could not find animation file '<name>'!" when the file cannot be opened,
// and EReadError naming animations/ + name when it ends before everything its header
// announces (a negative name length, or one past the end of the file, counts as such an end).
std::shared_ptr<TAnim> LoadAnim(const std::string& name);

// The same, from any path; name is what the animation is called and what messages quote.
std::shared_ptr<TAnim> LoadAnimFile(const std::string& path, const std::string& name);

// The file bytes for anim (lead byte 0). Every frame must have the joint count of the first.
// A root joint is written with a parent id that no earlier joint of its frame carries.
std::vector<uint8_t> EncodeAnim(const TAnim& anim);
