// The character as a Godot scene: the rig's nodes and poses, the scene's text, and the files
// written. Godot itself draws the sample scenes in scripts/engine-check.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codecs/decode.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "render/export_scene.h"
#include "render/godot_scene.h"
#include "render/scene_rig.h"
#include "tests/support/scratch.h"

namespace {
// A strip of cells 4 x 2 pixels, cell c filled with the grey 10 * (c + 1).
std::shared_ptr<TImageStrip> Strip(int32_t cells) {
  auto strip = std::make_shared<TImageStrip>();
  strip->cellwidth = 4;
  strip->cellheight = 2;
  strip->serial = NextImageSerial();
  for (int32_t c = 0; c < cells; ++c) {
    TRgbaImage cell{4, 2, {}};
    const uint8_t grey = uint8_t(10 * (c + 1));
    for (int i = 0; i < 8; ++i) cell.pixels.insert(cell.pixels.end(), {grey, grey, grey, 255});
    strip->cells.push_back(cell);
  }
  return strip;
}

struct TJointSpec {
  float x, y;
  int32_t parent;  // index in the frame, -1 for a root
  std::string name;
};

std::shared_ptr<TAnim> Anim(const std::string& name,
                            const std::vector<std::vector<TJointSpec>>& frames) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (const auto& joints : frames) {
    auto frame = std::make_shared<TFrame>();
    frame->num = int32_t(anim->framelist.size());
    frame->joints.reserve(joints.size());
    for (const TJointSpec& j : joints) {
      TJoint* parent = j.parent < 0 ? nullptr : &frame->joints[size_t(j.parent)];
      frame->joints.push_back(TJoint{j.x, j.y, 0, parent, frame.get(), j.name});
    }
    anim->framelist.push_back(frame);
  }
  return anim;
}

// A hip at the middle of a cell of 32 pixels, an upper leg straight down a quarter cell, and a
// lower leg another quarter below it; in the second frame the upper leg points right.
std::shared_ptr<TAnim> Walk() {
  return Anim("walk",
              {{{0.5f, 0.5f, -1, "hip"}, {0.5f, 0.75f, 0, "upper"}, {0.5f, 1, 1, "lower"}},
               {{0.5f, 0.5f, -1, "hip"}, {0.75f, 0.5f, 0, "upper"}, {1, 0.5f, 1, "lower"}}});
}

struct SceneTest : testing::Test {
  TDocument doc;
  void SetUp() override {
    doc.imageset.size = 32;
    doc.imageset.strips["upper"] = Strip(3);
    doc.imageset.strips["lower"] = Strip(1);
    doc.look = DefaultLook(doc.imageset);
    doc.animations.push_back(Walk());
  }
  std::string Text(bool steps = false) {
    const TSceneRig rig = BuildSceneRig(doc);
    TSceneNames names{"hero", {}};
    for (const auto& [part, file] : SceneTextureFiles(rig)) names.textures[part] = "hero/" + file;
    return GodotSceneText(rig, doc, names, steps);
  }
};

TEST_F(SceneTest, EachNodeLiesAtItsBoneStartTurnedAlongItAndItsChildAtTheBoneLength) {
  const TSceneRig scene = BuildSceneRig(doc);
  ASSERT_EQ(scene.rigs.size(), 1u);
  const std::vector<TRigJoint>& joints = scene.rigs[0].joints;
  ASSERT_EQ(joints.size(), 3u);
  EXPECT_EQ(joints[0].parent, -1);
  EXPECT_EQ(joints[1].parent, 0);
  EXPECT_EQ(joints[2].parent, 1);
  EXPECT_FALSE(joints[0].drawn);  // no parent: nothing is drawn for it
  EXPECT_TRUE(joints[1].drawn);
  EXPECT_EQ(joints[2].place, 2);
  const auto& down = scene.animations[0].keys[0];
  // The hip lies at the middle of the frame, which is the root's origin.
  EXPECT_NEAR(down[0].x, 0, 1e-9);
  EXPECT_NEAR(down[0].y, 0, 1e-9);
  // The upper leg starts there and points down (90 degrees clockwise from the x axis), 8
  // pixels long: a cell 4 pixels wide is stretched twice.
  EXPECT_NEAR(down[1].x, 0, 1e-9);
  EXPECT_NEAR(down[1].rotation, 90, 1e-9);
  EXPECT_NEAR(down[1].scale, 2, 1e-9);
  // The lower leg's node starts at the knee: 8 pixels along the upper leg's own x axis, and
  // turned no further.
  EXPECT_NEAR(down[2].x, 8, 1e-6);
  EXPECT_NEAR(down[2].y, 0, 1e-6);
  EXPECT_NEAR(down[2].rotation, 0, 1e-9);
  const auto& right = scene.animations[0].keys[1];
  EXPECT_NEAR(right[1].rotation, 0, 1e-9);
  EXPECT_NEAR(right[2].x, 8, 1e-6);
}

TEST_F(SceneTest, ZoomAndFrameSizePlaceThePoseAboutTheFrameMiddle) {
  doc.zoom = 2;
  TSceneRig scene = BuildSceneRig(doc);
  EXPECT_EQ(scene.drawn, 64);
  EXPECT_NEAR(scene.animations[0].keys[0][2].x, 16, 1e-6);  // the bone is twice as long
  EXPECT_NEAR(scene.rootScale, 1, 1e-12);
  doc.options.frameSize = 48;  // drawn at zoom 2 and scaled by 48 / 64
  scene = BuildSceneRig(doc);
  EXPECT_EQ(scene.side, 48);
  EXPECT_NEAR(scene.rootScale, 0.75, 1e-12);
  EXPECT_NE(Text().find("scale = Vector2(0.75, 0.75)\nscript"), std::string::npos);
}

TEST_F(SceneTest, AnimationsOfAnotherJointTreeGetARigOfTheirOwnAndMissingJointsHide) {
  // The same tree: one rig. A frame without the lower leg hides it and holds its pose.
  doc.animations.push_back(
      Anim("limp", {{{0.5f, 0.5f, -1, "hip"}, {0.5f, 0.75f, 0, "upper"}, {0.5f, 1, 1, "lower"}},
                    {{0.5f, 0.5f, -1, "hip"}, {0.5f, 0.75f, 0, "upper"}}}));
  // Its own hips: a second rig.
  doc.animations.push_back(Anim("tpose", {{{0.5f, 0.5f, -1, "hips"}, {0.5f, 0.25f, 0, "upper"}}}));
  const TSceneRig scene = BuildSceneRig(doc);
  ASSERT_EQ(scene.rigs.size(), 2u);  // walk and limp share one
  EXPECT_EQ(scene.animations[1].rig, 0);
  const auto& limp = scene.animations[1].keys;
  EXPECT_FALSE(limp[1][2].present);
  EXPECT_NEAR(limp[1][2].x, limp[0][2].x, 1e-12);
  EXPECT_EQ(scene.rigs[0].node, "walk");
  EXPECT_EQ(scene.rigs[1].node, "tpose");
  const std::string text = Text();
  // Each animation shows its own rig and hides the others.
  EXPECT_NE(text.find("path = NodePath(\"tpose:visible\")"), std::string::npos);
  EXPECT_NE(text.find("[node name=\"tpose\" type=\"Node2D\" parent=\".\"]\nvisible = false"),
            std::string::npos);
  // Both animations of the rig key the lower leg's visibility, so that walk shows it again
  // after limp has hidden it.
  const std::string lower = "NodePath(\"walk/hip/upper/lower:visible\")";
  ASSERT_NE(text.find(lower), std::string::npos);
  EXPECT_NE(text.find(lower), text.rfind(lower));
}

TEST_F(SceneTest, TheSpriteShowsTheLooksCellAndTintAndTheWholeStrip) {
  doc.look["upper"] = {2, 255, 128, 0};
  doc.look["lower"].cell = 5;  // past its strip: hidden, as the editor draws nothing
  const std::string text = Text();
  EXPECT_NE(text.find("[ext_resource type=\"Texture2D\" path=\"hero/upper.png\""),
            std::string::npos);
  EXPECT_NE(text.find("[node name=\"Sprite\" type=\"Sprite2D\" parent=\"hip/upper\"]\n"
                      "texture_filter = 1\nself_modulate = Color(1, 0.501961, 0, 1)\n"
                      "z_index = 1\nscale = Vector2(2, 2)\ntexture = ExtResource(\"2_texture\")\n"
                      "centered = false\noffset = Vector2(0, -1)\nhframes = 3\nframe = 2\n"
                      "metadata/part = \"upper\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("parent=\"hip/upper/lower\"]\nvisible = false\n"), std::string::npos);
  EXPECT_NE(text.find("func set_cell(part: String, cell: int)"), std::string::npos);
  EXPECT_NE(text.find("autoplay = &\"walk\""), std::string::npos);
}

TEST_F(SceneTest, KeysMoveSmoothlyOrHoldAndUnchangingValuesAreNoTracks) {
  const std::string smooth = Text(false);
  // The upper leg turns, the short way round: interpolation 3.
  const std::string turning = "path = NodePath(\"hip/upper:rotation\")\ntracks/0/interp = 3\n";
  EXPECT_NE(smooth.find(turning), std::string::npos) << smooth;
  EXPECT_NE(smooth.find("\"times\": PackedFloat32Array(0, 0.1),\n\"update\": 0,\n"
                        "\"values\": [1.5708, 0]"),
            std::string::npos);
  EXPECT_NE(smooth.find("length = 0.2\nloop_mode = 1\n"), std::string::npos);
  // The hip never moves and no bone changes length.
  EXPECT_EQ(smooth.find("NodePath(\"hip:position\")"), std::string::npos);
  EXPECT_EQ(smooth.find(":scale\")"), std::string::npos);
  const std::string held = Text(true);
  EXPECT_NE(held.find("\"update\": 1,\n\"values\": [1.5708, 0]"), std::string::npos);
}

TEST_F(SceneTest, HostileNamesAreWrittenSoGodotReadsThemBackOrRefused) {
  struct TCase {
    std::string part;
    std::string node;      // as written
    std::string metadata;  // as written
  };
  const std::vector<TCase> cases = {
      {"a\"b", "a_b", "\"a\\\"b\""},
      {"back\\slash", "back\\\\slash", "\"back\\\\slash\""},
      {"x/y:z.w@v%", "x_y_z_w_v_", "\"x/y:z.w@v%\""},
      {"two\nlines", "two_lines", "\"two\\nlines\""},
      {"\xe9t\xe9", "\xc3\xa9t\xc3\xa9",
       "\"\xc3\xa9t\xc3\xa9\""},  // Latin-1 in the set, UTF-8 here
  };
  for (const TCase& c : cases) {
    SetUp();
    doc.imageset.strips = {{c.part, Strip(1)}};
    doc.look = DefaultLook(doc.imageset);
    doc.animations = {Anim("a", {{{0.5f, 0.5f, -1, ""}, {0.5f, 1, 0, c.part}}})};
    const std::string text = Text();
    EXPECT_NE(text.find("[node name=\"" + c.node + "\" type=\"Node2D\" parent=\"joint\"]"),
              std::string::npos)
        << c.part << "\n"
        << text;
    EXPECT_NE(text.find("metadata/part = " + c.metadata + "\n"), std::string::npos) << c.part;
  }
  // Names Godot cannot hold.
  struct TRefusal {
    std::string part, anim, message;
  };
  const std::vector<TRefusal> refusals = {
      {std::string("nu\0l", 4), "a", "holds a NUL character"},
      {"p", "run:fast", "Godot's animation names cannot hold '/', ':', ',' or '['"},
      {"p", "a,b", "cannot hold"},
      {"p", "[x]", "cannot hold"},
      {"p", "bad\xff", "is not UTF-8"},
  };
  for (const TRefusal& r : refusals) {
    SetUp();
    doc.imageset.strips = {{r.part, Strip(1)}};
    doc.look = DefaultLook(doc.imageset);
    doc.animations = {Anim(r.anim, {{{0.5f, 0.5f, -1, ""}, {0.5f, 1, 0, r.part}}})};
    try {
      Text();
      ADD_FAILURE() << "accepted " << r.anim;
    } catch (const EMessage& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneTest, SiblingsAndTexturesGetDistinctNames) {
  doc.imageset.strips = {{"Arm", Strip(1)}, {"arm", Strip(1)}, {"Sprite", Strip(1)}};
  doc.look = DefaultLook(doc.imageset);
  doc.animations = {Anim("a", {{{0.5f, 0.5f, -1, "AnimationPlayer"},
                                {0.5f, 1, 0, "arm"},
                                {0.5f, 1, 0, "arm"},
                                {0.5f, 1, 0, "Sprite"},
                                {0.5f, 1, 0, "Arm"}}})};
  const TSceneRig scene = BuildSceneRig(doc);
  const auto& joints = scene.rigs[0].joints;
  EXPECT_EQ(joints[0].node, "AnimationPlayer_2");  // the player keeps its name
  EXPECT_EQ(joints[1].node, "arm");
  EXPECT_EQ(joints[2].node, "arm_2");
  EXPECT_EQ(joints[3].node, "Sprite_2");  // beside the hip's own sprite, were it drawn
  const auto files = SceneTextureFiles(scene);
  EXPECT_EQ(files.at("Arm"), "Arm.png");
  EXPECT_EQ(files.at("arm"), "arm_2.png");  // not the same file where case does not count
}

TEST_F(SceneTest, TooManyJointsOrPosesAreRefusedBeforeAnythingIsWritten) {
  std::vector<TJointSpec> many{{0.5f, 0.5f, -1, ""}};
  for (int i = 0; i < kMaxSceneJoints; ++i) many.push_back({0.5f, 1, 0, "upper"});
  doc.animations = {Anim("crowd", {many})};
  EXPECT_THROW(BuildSceneRig(doc), EMessage);
  doc.animations = {};
  EXPECT_THROW(BuildSceneRig(doc), EMessage);
}

TEST_F(SceneTest, WritesTheSceneAndEachStripAsOnePngAllOrNone) {
  TScratchDir dir;
  const std::string path = dir.path + "/hero.tscn";
  const TWrittenScene written = WriteScene(doc, path, false);
  EXPECT_EQ(written.textures,
            (std::vector<std::string>{dir.path + "/hero/lower.png", dir.path + "/hero/upper.png"}));
  const std::vector<uint8_t> png = ReadBytes(dir.path + "/hero/upper.png");
  const TRgbaImage upper = DecodePng(png.data(), png.size()).value_or(TRgbaImage{});
  ASSERT_EQ(upper.width, 12);  // three cells of 4 side by side
  ASSERT_EQ(upper.height, 2);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(upper.pixels[size_t(c) * 16], 10 * (c + 1)) << "cell " << c;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().rfind("[gd_scene", 0), 0u);
  EXPECT_NE(text.str().find("[node name=\"hero\" type=\"Node2D\"]"), std::string::npos);

  // A texture that cannot be written (a folder stands in its place): nothing else is written
  // or changed.
  const std::string other = dir.path + "/other";
  std::filesystem::create_directories(other + "/upper.png");
  EXPECT_THROW(WriteScene(doc, other + ".tscn", false), EMessage);
  EXPECT_FALSE(std::filesystem::exists(other + ".tscn"));
  EXPECT_FALSE(std::filesystem::exists(other + "/lower.png"));
  // A file where the folder would be.
  std::ofstream(dir.path + "/file") << "x";
  try {
    WriteScene(doc, dir.path + "/file.tscn", false);
    ADD_FAILURE() << "wrote beside a file named as the folder";
  } catch (const EMessage& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write file '" + dir.path + "/file': it is not a folder");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/file.tscn"));
}
}  // namespace
