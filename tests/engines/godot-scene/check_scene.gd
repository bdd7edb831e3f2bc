# Loads every exported scene that res://check.json names as a game would, and prints what Godot
# made of it, one line per scene: "CHECK " and JSON. A runtime build has no import step, so each
# texture PNG becomes an ImageTexture that takes over the PNG's path before the scene is loaded.
# For every frame of every animation, the scene is drawn into a SubViewport of the frame's size
# with its root in the middle, at the frame's key time, and compared with the same frame of a
# rows sheet exported at the same zoom. Then a bone is turned by 30 degrees, and a cell and a
# tint are changed through the scene's own script and compared with a sheet of that look.
# check-godot-scene judges the results.
extends Node

const TOLERANCE := 3  # per channel: premultiplying and tinting round their own way on a GPU


func _ready() -> void:
	var manifest: Dictionary = JSON.parse_string(FileAccess.get_file_as_string("res://check.json"))
	for scene: Dictionary in manifest["scenes"]:
		print("CHECK " + JSON.stringify(await check_scene(scene)))
	get_tree().quit()


# Textures stand in for their PNGs only while something holds them.
var textures: Array[ImageTexture] = []


func check_scene(scene: Dictionary) -> Dictionary:
	var result := {"scene": scene["id"]}
	for path: String in scene["textures"]:
		var image := Image.new()
		if image.load_png_from_buffer(FileAccess.get_file_as_bytes(path)) != OK:
			result["error"] = "the texture %s does not load" % path
			return result
		var texture := ImageTexture.create_from_image(image)
		texture.take_over_path(path)
		textures.append(texture)
	var packed: Resource = ResourceLoader.load(scene["tscn"])
	if not packed is PackedScene:
		result["error"] = "ResourceLoader.load gives %s, not a PackedScene" % [packed]
		return result
	var probe: Node = packed.instantiate()
	result["root"] = {"class": probe.get_class(), "name": String(probe.name),
		"scale": [probe.scale.x, probe.scale.y]}
	var player: AnimationPlayer = probe.get_node_or_null("AnimationPlayer")
	if player == null:
		result["error"] = "the scene has no AnimationPlayer"
		probe.free()
		return result
	result["animations"] = Array(player.get_animation_list())
	result["autoplay"] = String(player.autoplay)
	result["parts"] = Array(probe.parts())
	probe.free()

	var sheet := load_sheet(scene["sheet"])
	var frames := {}
	for name: String in scene["animations"]:
		frames[name] = await draw_and_compare(packed, scene, name, scene["animations"][name], sheet,
				{}, 0.0)
	result["frames"] = frames
	if scene.get("steps", false):
		# Halfway between keys, each frame still shows its own pose.
		var name: String = scene["animations"].keys()[0]
		result["halfway"] = await draw_and_compare(packed, scene, name, scene["animations"][name],
				sheet, {}, 0.5)
	if scene.has("turn"):
		result["turn"] = turn_bone(packed, scene["turn"])
	if scene.has("look"):
		var look: Dictionary = scene["look"]
		var name: String = look["animation"]
		result["look"] = await draw_and_compare(packed, scene, name, look["frames"],
				load_sheet(look["sheet"]), look, 0.0)
		result["hidden"] = hidden_by_cell(packed, look["part"])
	if scene.get("rules", false):
		result["random"] = random_looks(packed)
	return result


func load_sheet(path: String) -> Image:
	var image := Image.new()
	image.load_png_from_buffer(FileAccess.get_file_as_bytes(path))
	image.convert(Image.FORMAT_RGBA8)
	return image


# An instance of the scene in a viewport of the frame's size, its root in the middle, showing
# animation `name` at `seconds`, held there.
func posed(packed: PackedScene, side: int, name: String, seconds: float,
		look: Dictionary) -> SubViewport:
	var viewport := SubViewport.new()
	viewport.size = Vector2i(side, side)
	viewport.transparent_bg = true
	viewport.render_target_update_mode = SubViewport.UPDATE_ALWAYS
	var character: Node2D = packed.instantiate()
	character.position = Vector2(side / 2, side / 2)
	viewport.add_child(character)
	add_child(viewport)
	var player: AnimationPlayer = character.get_node("AnimationPlayer")
	player.play(name)
	player.seek(seconds, true)
	player.pause()
	if not look.is_empty():
		character.set_cell(look["part"], int(look["cell"]))
		var tint: Array = look["tint"]
		character.set_tint(look["part"], Color8(tint[0], tint[1], tint[2]))
	return viewport


# Draws every frame of the animation (at its key time, or `between` of the way to the next
# key) and compares each with its cell of the sheet.
func draw_and_compare(packed: PackedScene, scene: Dictionary, name: String, cells: Array,
		sheet: Image, look: Dictionary, between: float) -> Array:
	var side: int = scene["frameSide"]
	var seconds: float = scene["frameMs"] / 1000.0
	var viewports: Array[SubViewport] = []
	for i in cells.size():
		viewports.append(posed(packed, side, name, (i + between) * seconds, look))
	# The first frame after adding them draws them; the second makes sure it has.
	await RenderingServer.frame_post_draw
	await RenderingServer.frame_post_draw
	var seen := []
	for i in viewports.size():
		var drawn := viewports[i].get_texture().get_image()
		drawn.convert(Image.FORMAT_RGBA8)
		var r: Array = cells[i]
		var want := Image.create_empty(side, side, false, Image.FORMAT_RGBA8)
		want.blit_rect(sheet, Rect2i(r[0], r[1], r[2], r[3]), Vector2i.ZERO)
		want.premultiply_alpha()
		seen.append(compare(drawn, want))
		if scene.get("dump", false) and seen.back()["bad"] > 0:
			print("DUMP %s %s %d %s" % [scene["id"], name, i,
					Marshalls.raw_to_base64(drawn.save_png_to_buffer())])
		viewports[i].queue_free()
	return seen


# How far drawn is from want: the largest channel difference, the pixels off by more than
# TOLERANCE ("off"), and of those the ones that match no pixel of the other image within one
# pixel of their place, looked at both ways ("unmatched": a pixel drawn that is nowhere near,
# or one missing). A rotated quad's edge falls on other pixels on a GPU, and where a cell is
# drawn smaller than it is, nearest sampling skips other texels than the sheet did: a line one
# pixel thin. So a frame is bad where unmatched pixels fill a 2 x 2 block ("blocks": a part
# missing, moved, or in another colour does that), or where more than one in twenty of the
# pixels drawn are unmatched (the sample scenes have at most 2.3%: the sample tpose, whose bones
# lie along the axes, so that texel edges meet pixel centres exactly and rounding decides). The first unmatched pixel is given with both colours.
func compare(drawn: Image, want: Image) -> Dictionary:
	if drawn.get_size() != want.get_size():
		return {"size": [drawn.get_width(), drawn.get_height()]}
	var a := drawn.get_data()
	var b := want.get_data()
	if a == b:
		return {"max": 0, "off": 0, "unmatched": 0, "blocks": 0, "covered": 0, "bad": 0}
	var w := drawn.get_width()
	var h := drawn.get_height()
	var worst := 0
	var off := 0
	var unmatched := PackedByteArray()
	unmatched.resize(w * h)
	var count := 0
	var covered := 0
	var out := {}
	var row := w * 4
	for y in h:
		for x in w:
			if b[(y * w + x) * 4 + 3] > 0:
				covered += 1
		# Most rows are the same: compared whole first, which is quick.
		if a.slice(y * row, (y + 1) * row) == b.slice(y * row, (y + 1) * row):
			continue
		for x in w:
			var k := (y * w + x) * 4
			var d := 0
			for c in 4:
				d = maxi(d, absi(a[k + c] - b[k + c]))
			worst = maxi(worst, d)
			if d <= TOLERANCE:
				continue
			off += 1
			if near(a, k, b, x, y, w, h) and near(b, k, a, x, y, w, h):
				continue
			unmatched[y * w + x] = 1
			count += 1
			if not out.has("at"):
				out["at"] = [x, y]
				out["drawn"] = Array(a.slice(k, k + 4))
				out["png"] = Array(b.slice(k, k + 4))
	var blocks := 0
	for y in h - 1:
		for x in w - 1:
			var i := y * w + x
			if unmatched[i] and unmatched[i + 1] and unmatched[i + w] and unmatched[i + w + 1]:
				blocks += 1
	out["max"] = worst
	out["off"] = off
	out["unmatched"] = count
	out["blocks"] = blocks
	out["covered"] = covered
	out["bad"] = 1 if blocks > 0 or count * 20 > maxi(covered, 1) else 0
	return out


# Whether the pixel at k of `from` matches a pixel of `to` within one pixel of (x, y).
func near(from: PackedByteArray, k: int, to: PackedByteArray, x: int, y: int, w: int,
		h: int) -> bool:
	for dy in range(-1, 2):
		for dx in range(-1, 2):
			var nx := x + dx
			var ny := y + dy
			if nx < 0 or ny < 0 or nx >= w or ny >= h:
				continue
			var m := (ny * w + nx) * 4
			var close := true
			for c in 4:
				if absi(from[k + c] - to[m + c]) > TOLERANCE:
					close = false
					break
			if close:
				return true
	return false


# Turns the first node of the part by 30 degrees and notes which sprites moved: every sprite
# below it must turn with it about its origin, every other sprite stay where it was.
func turn_bone(packed: PackedScene, part: String) -> Dictionary:
	var character: Node2D = packed.instantiate()
	add_child(character)
	var player: AnimationPlayer = character.get_node("AnimationPlayer")
	player.play(player.autoplay)
	player.seek(0.0, true)
	player.pause()
	var bone: Node2D = null
	for node in character.find_children("*", "Node2D", true, false):
		if not node is Sprite2D and node.get_meta("part", "") == part:
			bone = node
			break
	if bone == null:
		character.free()
		return {"error": "no node of part %s" % part}
	var before := {}
	var sprites := character.find_children("*", "Sprite2D", true, false)
	for sprite: Sprite2D in sprites:
		before[sprite] = sprite.global_transform
	var pivot := bone.global_position
	bone.rotation += deg_to_rad(30.0)
	var turned := Transform2D(deg_to_rad(30.0), Vector2.ZERO)
	var result := {"below": 0, "others": 0, "wrong": []}
	for sprite: Sprite2D in sprites:
		var was: Transform2D = before[sprite]
		var below := bone.is_ancestor_of(sprite)
		var want := was
		if below:
			want = Transform2D(turned.basis_xform(was.x), turned.basis_xform(was.y),
					pivot + turned.basis_xform(was.origin - pivot))
			result["below"] += 1
		else:
			result["others"] += 1
		var now := sprite.global_transform
		if not now.is_equal_approx(want) and (now.origin.distance_to(want.origin) > 0.01
				or now.x.distance_to(want.x) > 0.0001 or now.y.distance_to(want.y) > 0.0001):
			result["wrong"].append(String(sprite.get_meta("part", "")))
	character.free()
	return result


# A cell past the strip hides every sprite of the part.
func hidden_by_cell(packed: PackedScene, part: String) -> Dictionary:
	var character: Node2D = packed.instantiate()
	add_child(character)
	character.set_cell(part, 100000)
	var shown := 0
	var sprites := 0
	for sprite in character.find_children("*", "Sprite2D", true, false):
		if sprite.get_meta("part", "") == part:
			sprites += 1
			if sprite.visible:
				shown += 1
	character.free()
	return {"sprites": sprites, "shown": shown}


# Twenty random looks: in each, every cell group's parts show one cell and every tint group's
# parts one colour of its palette, as the root's look rules say; and the looks differ.
func random_looks(packed: PackedScene) -> Dictionary:
	var character: Node2D = packed.instantiate()
	add_child(character)
	var rules: Dictionary = character.get_meta("look_rules", {})
	var result := {"groups": rules.get("cells", []).size() + rules.get("tints", []).size(),
		"looks": 0, "wrong": []}
	var seen := {}
	for look_seed in 20:
		character.random_look(look_seed)
		var look := []
		for sprite in character.find_children("*", "Sprite2D", true, false):
			look.append([sprite.frame, sprite.visible, sprite.self_modulate.to_html()])
		seen[str(look)] = true
		for group: Array in rules.get("cells", []):
			var cells := {}
			for sprite in character.find_children("*", "Sprite2D", true, false):
				if group.has(sprite.get_meta("part", "")):
					cells[sprite.frame] = true
			if cells.size() > 1:
				result["wrong"].append("seed %d: cell group %s shows cells %s" % [look_seed, group, cells.keys()])
		for group: Dictionary in rules.get("tints", []):
			var palette: Array = rules["palettes"][group["palette"]]
			var colours := {}
			for sprite in character.find_children("*", "Sprite2D", true, false):
				if group["parts"].has(sprite.get_meta("part", "")):
					colours[sprite.self_modulate] = true
			if colours.size() > 1 or (colours.size() == 1 and not palette.has(colours.keys()[0])):
				result["wrong"].append("seed %d: tint group %s shows %s" % [look_seed, group["parts"], colours.keys()])
	result["looks"] = seen.size()
	character.free()
	return result
