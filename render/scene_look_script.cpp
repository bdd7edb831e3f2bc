#include "render/scene_look_script.h"

const std::string& SceneLookScript() {
  static const std::string script = R"(extends Node2D
## The character's look at run time. Every sprite carries its part's exact name as the
## metadata "part"; a part drawn along several bones has a sprite on each.


## Shows cell `cell` of the strip of every sprite of `part`. A cell outside the strip shows
## nothing, as the editor draws nothing for it.
func set_cell(part: String, cell: int) -> void:
	for sprite in _sprites(part):
		var inside := cell >= 0 and cell < sprite.hframes
		sprite.visible = inside
		if inside:
			sprite.frame = cell


## Tints every sprite of `part`: each channel of its art is multiplied by the colour's.
func set_tint(part: String, colour: Color) -> void:
	for sprite in _sprites(part):
		sprite.self_modulate = Color(colour, 1.0)


## The names of the parts that have sprites, each once.
func parts() -> PackedStringArray:
	var names := PackedStringArray()
	for sprite in find_children("*", "Sprite2D", true, false):
		var part: String = sprite.get_meta("part", "")
		if not names.has(part):
			names.append(part)
	return names


func _sprites(part: String) -> Array[Sprite2D]:
	var found: Array[Sprite2D] = []
	for sprite in find_children("*", "Sprite2D", true, false):
		if sprite.get_meta("part", "") == part:
			found.append(sprite)
	return found
)";
  return script;
}
