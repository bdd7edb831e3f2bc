# Loads every sheet that res://check.json names as a game would, and prints what Godot made of
# it, one line per sheet: "CHECK " and JSON. A runtime build has no import step, so the PNG
# becomes an ImageTexture that takes over the PNG's path; ResourceLoader.load then reads the
# .tres, whose texture path resolves to it. For each animation the line gives its loop, speed
# and frames (duration, the texture's class, whether it is an AtlasTexture of this sheet, its
# region and margin), and how each frame, drawn by an AnimatedSprite2D into a SubViewport of
# the full frame's size, compares with the atlas's rectangle of the PNG at its place there.
# check-godot compares the rest with the atlas.
extends Node

const TOLERANCE := 2  # per channel: premultiplying rounds its own way on every renderer


func _ready() -> void:
	var manifest: Dictionary = JSON.parse_string(FileAccess.get_file_as_string("res://check.json"))
	for sheet: Dictionary in manifest["sheets"]:
		print("CHECK " + JSON.stringify(await check_sheet(sheet)))
	get_tree().quit()


func check_sheet(sheet: Dictionary) -> Dictionary:
	var result := {"sheet": sheet["sheet"]}
	var image := Image.new()
	var error := image.load_png_from_buffer(FileAccess.get_file_as_bytes(sheet["png"]))
	if error != OK:
		result["error"] = "the PNG does not load: " + error_string(error)
		return result
	image.convert(Image.FORMAT_RGBA8)
	var texture := ImageTexture.create_from_image(image)
	texture.take_over_path(sheet["png"])
	var frames: Resource = ResourceLoader.load(sheet["tres"])
	if not frames is SpriteFrames:
		result["error"] = "ResourceLoader.load gives %s, not SpriteFrames" % [frames]
		return result
	var animations := {}
	for name in frames.get_animation_names():
		var seen := {
			"loop": frames.get_animation_loop(name),
			"speed": frames.get_animation_speed(name),
			"frames": [],
		}
		for i in frames.get_frame_count(name):
			var t: Texture2D = frames.get_frame_texture(name, i)
			var frame := {
				"duration": frames.get_frame_duration(name, i),
				"class": t.get_class() if t else "none",
			}
			if t is AtlasTexture:
				frame["ofSheet"] = t.atlas == texture
				frame["region"] = as_array(t.region)
				frame["margin"] = as_array(t.margin)
			seen["frames"].append(frame)
		await draw_frames(frames, name, sheet["frames"].get(name, []), image, seen["frames"])
		animations[name] = seen
	result["animations"] = animations
	return result


func as_array(r: Rect2) -> Array:
	return [r.position.x, r.position.y, r.size.x, r.size.y]


# Draws every frame of the animation at once, each in a SubViewport of its full frame's size,
# and notes in seen[i]["drawn"] how frame i compares with expected[i].
func draw_frames(frames: SpriteFrames, name: StringName, expected: Array, image: Image,
		seen: Array) -> void:
	var viewports: Array[SubViewport] = []
	for i in mini(expected.size(), seen.size()):
		var viewport := SubViewport.new()
		viewport.size = Vector2i(expected[i]["size"][0], expected[i]["size"][1])
		viewport.transparent_bg = true
		viewport.render_target_update_mode = SubViewport.UPDATE_ALWAYS
		var sprite := AnimatedSprite2D.new()
		sprite.sprite_frames = frames
		sprite.animation = name
		sprite.frame = i
		sprite.centered = false
		viewport.add_child(sprite)
		add_child(viewport)
		viewports.append(viewport)
	# The first frame after adding them draws them; the second makes sure it has.
	await RenderingServer.frame_post_draw
	await RenderingServer.frame_post_draw
	for i in viewports.size():
		var drawn := viewports[i].get_texture().get_image()
		drawn.convert(Image.FORMAT_RGBA8)
		seen[i]["drawn"] = compare(drawn, expected_frame(image, expected[i]))
		viewports[i].queue_free()


# The full frame as the atlas describes it: its rectangle of the PNG at its place, transparent
# elsewhere, premultiplied as a transparent viewport keeps what is drawn into it.
func expected_frame(image: Image, e: Dictionary) -> Image:
	var want := Image.create_empty(e["size"][0], e["size"][1], false, Image.FORMAT_RGBA8)
	var r := Rect2i(e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3])
	want.blit_rect(image, r, Vector2i(e["at"][0], e["at"][1]))
	want.premultiply_alpha()
	return want


# {"max": largest channel difference}, with the first pixel off by more than TOLERANCE and
# both colours when there is one; {"size": ...} when the sizes differ.
func compare(drawn: Image, want: Image) -> Dictionary:
	if drawn.get_size() != want.get_size():
		return {"size": [drawn.get_width(), drawn.get_height()]}
	var a := drawn.get_data()
	var b := want.get_data()
	if a == b:
		return {"max": 0}
	var worst: int = int(drawn.compute_image_metrics(want, false)["max"])
	var out := {"max": worst}
	if worst <= TOLERANCE:
		return out
	for k in a.size():
		if absi(a[k] - b[k]) > TOLERANCE:
			var p := k / 4
			out["at"] = [p % drawn.get_width(), p / drawn.get_width()]
			out["drawn"] = Array(a.slice(p * 4, p * 4 + 4))
			out["png"] = Array(b.slice(p * 4, p * 4 + 4))
			break
	return out
