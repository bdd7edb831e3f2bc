/*
 * Holds a GDScript as one constant text and hands it out by reference. In the script, sprites are
 * found through their "part" metadata at each call, not by node path, so the node tree can change
 * as long as that metadata stays. A random look settles the cell groups first, then the cells of
 * the ungrouped parts, then the tints, all from one seeded generator.
 */
#include "render/scene_look_script.h"

// Reordering the random draws in random_look, or adding one, changes the look a given seed yields.
// Both ends of randi_range are included, hence the - 1: a group whose strips have 4 and 6 cells
// draws 0 to 3, so the cell exists in both.
const std::string& SceneLookScript() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The raw literal stops at the first closing parenthesis directly followed by a double
  // quote, so the script must not contain that pair.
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


## Dresses the character in a random look that follows the image set's palettes and outfits
## (the root's "look_rules" metadata), with Godot's own random numbers: the same seed gives the
## same look. The parts of a cell group share one cell, below the smallest strip among them;
## the parts of a tint group share one colour of its palette; any other part gets a random cell
## of its strip and keeps its tint. A part an earlier group of the same kind named is skipped.
func random_look(look_seed: int) -> void:
	var random := RandomNumberGenerator.new()
	random.seed = look_seed
	var rules: Dictionary = get_meta("look_rules", {})
	var grouped := {}
	for group: Array in rules.get("cells", []):
		var members := group.filter(func(part): return not grouped.has(part) and _cells(part) > 0)
		if members.is_empty():
			continue
		var cells: int = members.map(func(part): return _cells(part)).min()
		var cell := random.randi_range(0, cells - 1)
		for part: String in members:
			grouped[part] = true
			set_cell(part, cell)
	for part in parts():
		if not grouped.has(part):
			set_cell(part, random.randi_range(0, _cells(part) - 1))
	var tinted := {}
	for group: Dictionary in rules.get("tints", []):
		var palette: Array = rules.get("palettes", {}).get(group["palette"], [])
		if palette.is_empty():
			continue
		var colour: Color = palette[random.randi_range(0, palette.size() - 1)]
		for part: String in group["parts"]:
			if not tinted.has(part):
				tinted[part] = true
				set_tint(part, colour)


func _cells(part: String) -> int:
	for sprite in _sprites(part):
		return sprite.hframes
	return 0


func _sprites(part: String) -> Array[Sprite2D]:
	var found: Array[Sprite2D] = []
	for sprite in find_children("*", "Sprite2D", true, false):
		if sprite.get_meta("part", "") == part:
			found.append(sprite)
	return found
)";
  return script;
}
