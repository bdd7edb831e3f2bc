// Animation files: a 5-byte header (lead byte, frame count F, joint count J, little-endian
// u8/u16/u16) followed by F x J joint records, frame by frame. A record is id (u16), parent
// id (u16), name length L (i32), L name bytes, x and y (f32).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/anim_versions.h"
#include "model/records.h"

// Reads animations/ + name. The animation's name is name, unchanged. It gets the version
// versions says its file holds (0 when this program never wrote the file).
// Raises EMessage "Could not find animation file '<name>'!" when the file cannot be opened,
// and EReadError naming animations/ + name when it ends before everything its header
// announces (a negative name length, or one past the end of the file, counts as such an end).
std::shared_ptr<TAnim> LoadAnim(const std::string& name, const TAnimVersions& versions = {});

// The same, from any path; name is what the animation is called and what messages quote.
std::shared_ptr<TAnim> LoadAnimFile(const std::string& path, const std::string& name,
                                    const TAnimVersions& versions = {});

// The file bytes for anim (lead byte 0). Every frame must have the joint count of the first.
// Every joint is written with its id and, as long as the parent rule still gives the same
// parent, the parent id it was read with, so an animation saved unchanged is the same file. A
// root made here, or one whose parent id an earlier joint now carries, is written with the
// highest id that no earlier joint of its frame carries.
std::vector<uint8_t> EncodeAnim(const TAnim& anim);

// Writes anim to path as EncodeAnim gives it, through a temporary file moved into place, so
// that it reads back with every joint as it is (the same 32-bit floats, ids, parents and
// names). Raises EMessage "Could not save animation '<path>': <reason>" when the file cannot
// be written (the system's reason) or anim cannot be written as a file (more than 65535
// frames or joints, frames of different joint counts, a joint id outside 0..65535, a parent
// that is not the first earlier joint of its frame with the parent's id); an
// existing file at path is then left as it was.
void WriteAnimFile(const TAnim& anim, const std::string& path);
