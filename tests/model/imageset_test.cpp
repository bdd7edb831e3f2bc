/*
 * Writes small image sets to a scratch folder and checks how setinfo is split into entries, how
 * images are cut into cells and how failures show. A setinfo is one size byte, then entries of
 * three lines: part name, image file, cell count. SetUp writes the images, Load writes setinfo and
 * loads it into set, and Parts turns set into a list that can be compared. A throw leaves set as
 * it was, so a test of a failure must start from a known set.
 */
#include "model/imageset.h"

#include <map>
#include <utility>

#include "codecs/png_writer.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/text.h"
#include "tests/support/scratch.h"

namespace {
// A width x height PNG whose pixel (x, y) is (x, y, 7, 255), so a cell's columns can be
// traced back to the image.
std::vector<uint8_t> ColumnPng(int32_t width, int32_t height) {
  TRgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = &image.pixels[size_t(y * width + x) * 4];
      // A position takes one byte for x and one for y, so it is clear only up to 256 columns or
      // rows; the widest image here has 100.
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = 7;
      p[3] = 255;
    }
  return EncodePng(image);
}

// Joins the pieces by their own lengths, so that kNul can stand in the middle. A single literal
// turned into a string would end at its first NUL.
std::string Bytes(std::initializer_list<std::string> pieces) {
  std::string out;
  for (const std::string& piece : pieces) out += piece;
  return out;
}
// The form with a count is needed: a string made from the literal "\0" would be empty.
const std::string kNul(1, '\0');

struct ImageSetTest : testing::Test {
  TScratchDir dir;
  std::string folder;
  TImageSet set{"", -1, {}};  // what the last load answered; untouched by a failed load

  void SetUp() override {
    folder = dir.MakeDir("imagesets/set");
    dir.Write("imagesets/set/a.png", ColumnPng(4, 1));  // 4 wide
    dir.Write("imagesets/set/b.png", ColumnPng(9, 2));  // 9 wide
    dir.Write("imagesets/set/sub/c.png", ColumnPng(1, 1));
    dir.Write("imagesets/set/wide.png", ColumnPng(100, 2));
  }
  void Load(const std::string& setinfo) {
    // Only setinfo changes from load to load; the images from SetUp stay in place.
    dir.Write("imagesets/set/setinfo", setinfo);
    set = LoadImageSetFolder(folder, "set");
  }
  // Part name -> (count text, cell width), in the maps' order.
  std::vector<std::pair<std::string, std::pair<std::string, int32_t>>> Parts() const {
    std::vector<std::pair<std::string, std::pair<std::string, int32_t>>> parts;
    for (const auto& [name, strip] : set.strips) {
      parts.push_back({name, {IntToText(CellCount(set, name)), strip->cellwidth}});
    }
    return parts;
  }
};

using TParts = std::vector<std::pair<std::string, std::pair<std::string, int32_t>>>;

TEST_F(ImageSetTest, SetinfoLineRules) {
  const std::string entries = "arm\na.png\n2\nleg\nb.png\n3\n";
  // The widths are image width divided by count: a.png has 4 columns for 2 cells of 2, b.png has 9
  // for 3 cells of 3.
  const TParts armAndLeg = {{"arm", {"2", 2}}, {"leg", {"3", 3}}};
  struct TCase {
    // Where a name follows directly, the size byte is a literal of its own, because "\x20arm"
    // would take the a as another hex digit. Sizes 10 and 13 are the bytes LF and CR: the first
    // byte counts as the size, whatever the line rules say. A NUL inside "arm" makes two lines, so
    // the entry becomes part "ar", file "m" and count "a.png", and the load fails on image 'm'.
    std::string name;
    std::string setinfo;
    int32_t size;
    TParts parts;
    std::string failure;  // empty when the set loads
  };
  std::vector<TCase> cases = {
      {"LF", "\x20" + entries, 32, armAndLeg, ""},
      {"CR LF",
       "\x20"
       "arm\r\na.png\r\n2\r\nleg\r\nb.png\r\n3\r\n",
       32, armAndLeg, ""},
      {"no final line end",
       "\x20"
       "arm\na.png\n2\nleg\nb.png\n3",
       32, armAndLeg, ""},
      {"NUL ends a line",
       Bytes({"\x20"
              "arm",
              kNul, "a.png", kNul, "2", kNul, "leg\nb.png\n3"}),
       32, armAndLeg, ""},
      {"CR dropped inside lines",
       "\x20"
       "a\rrm\na.p\rng\n\r2\nleg\nb.png\n3\n",
       32, armAndLeg, ""},
      {"size byte 10", "\x0a" + entries, 10, armAndLeg, ""},
      {"size byte 13", "\x0d" + entries, 13, armAndLeg, ""},
      {"only the size byte", "\x07", 7, {}, ""},
      {"counts read as numbers",
       "\x20"
       "arm\na.png\n 02 \nleg\nb.png\n$3 cells\n",
       32, armAndLeg, ""},
      {"file in a sub-folder",
       "\x20"
       "arm\nsub/c.png\n1\n",
       32,
       {{"arm", {"1", 1}}},
       ""},
      {"Head and head are two parts, Head first",
       "\x20"
       "head\na.png\n2\nHead\nb.png\n3\n",
       32,
       {{"Head", {"3", 3}}, {"head", {"2", 2}}},
       ""},
      {"a later duplicate replaces",
       "\x20"
       "arm\na.png\n2\narm\nb.png\n3\n",
       32,
       {{"arm", {"3", 3}}},
       ""},
      {"an extra empty line is an entry with no file", "\x20" + entries + "\n", 32, armAndLeg,
       "Could not load image ''!"},
      {"NUL inside a line shifts the entry",
       Bytes({"\x20"
              "ar",
              kNul, "m\na.png\n2\n"}),
       32,
       {},
       "Could not load image 'm'!"},
      {"an entry cut short has no count",
       "\x20"
       "arm\na.png",
       32,
       {},
       "Could not load image 'a.png'!"},
  };
  for (const TCase& c : cases) {
    // Clears the previous row's parts. Size -1 lies outside a byte's 0 to 255, so finding it
    // afterwards shows that the failed load assigned nothing.
    set = {"", -1, {}};
    std::string failure;
    try {
      Load(c.setinfo);
    } catch (const EMessage& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, c.failure) << c.name;
    // A set that fails to load gives nothing at all.
    EXPECT_EQ(set.size, c.failure.empty() ? c.size : -1) << c.name;
    EXPECT_EQ(Parts(), c.failure.empty() ? c.parts : TParts{}) << c.name;
  }
}

TEST_F(ImageSetTest, CellCountsWithoutAValidCellWidthFailLikeAMissingImage) {
  struct TCase {
    std::string count;
    bool loads;
  };
  // a.png is 4 wide: a count of 4 gives cells one column wide, while 5 would give a width of 0. A
  // count that is no number fails just like 0 and -1.
  for (const TCase& c : std::vector<TCase>{
           {"0", false}, {"-1", false}, {"x", false}, {"5", false}, {"4", true}, {"1", true}}) {
    // Without this a failing row would still show the strips of an earlier row that loaded.
    set = {};
    std::string failure;
    try {
      Load(
          "\x20"
          "arm\na.png\n" +
          c.count + "\n");
    } catch (const EMessage& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, c.loads ? "" : "Could not load image 'a.png'!") << "count " << c.count;
    EXPECT_EQ(set.strips.size(), c.loads ? 1u : 0u) << "count " << c.count;
  }
}

// 100 / 3 is 33 with 1 left over, so the cells cover columns 0 to 98 and column 99 is in none.
// Column 0 of cell 2 must be column 2 * 33 = 66 of the image, which ColumnPng left in the red
// byte.
TEST_F(ImageSetTest, CutsAHundredPixelImageIntoThreeCellsOf33Columns) {
  Load(
      "\x01"
      "body\nwide.png\n3\n");
  ASSERT_EQ(set.strips.count("body"), 1u);
  const TImageStrip& strip = *set.strips["body"];
  EXPECT_EQ(CellCount(set, "body"), 3);
  EXPECT_EQ(strip.cellwidth, 33);
  EXPECT_EQ(strip.cellheight, 2);
  EXPECT_NE(strip.serial, 0u);
  ASSERT_EQ(strip.cells.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const TRgbaImage& cell = strip.cells[i];
    ASSERT_EQ(cell.width, 33);
    ASSERT_EQ(cell.height, 2);
    // Checked before the loops index into the pixels: 33 columns, 2 rows, 4 bytes each.
    ASSERT_EQ(cell.pixels.size(), 33u * 2 * 4);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 33; ++x) {
        const uint8_t* p = &cell.pixels[size_t(y * 33 + x) * 4];
        ASSERT_EQ(p[0], i * 33 + size_t(x)) << "cell " << i << " x " << x;
        ASSERT_EQ(p[1], y);
      }
  }
}

TEST_F(ImageSetTest, FailuresComeInOrderWithTheirTexts) {
  // Gives the message, or a text that matches no expectation when nothing was thrown. set is
  // assigned only on success, so its size must still be -1 after all these calls.
  auto failure = [&](const std::string& folderPath, const std::string& name) {
    try {
      set = LoadImageSetFolder(folderPath, name);
    } catch (const EMessage& error) {
      return std::string(error.what());
    }
    return std::string("no message failure");
  };
  // No folder, or a file where the folder should be.
  EXPECT_EQ(failure(dir.path + "/imagesets/nope", "nope"), "Image set not found 'nope'!");
  dir.Write("imagesets/plain", "\x20");
  EXPECT_EQ(failure(dir.path + "/imagesets/plain", "plain"), "Image set not found 'plain'!");
  // A folder without a readable setinfo.
  EXPECT_EQ(failure(folder, "set"), "Invalid image set 'set': Setinfo missing!");
  // A folder named setinfo exists but cannot be read as a file, and gets the same text as a
  // missing one.
  dir.MakeDir("imagesets/dirset/setinfo");
  EXPECT_EQ(failure(dir.path + "/imagesets/dirset", "dirset"),
            "Invalid image set 'dirset': Setinfo missing!");
  EXPECT_EQ(set.size, -1);

  // An empty setinfo has no size byte: the stream's own failure, nothing changed.
  try {
    Load("");
    FAIL() << "no failure";
  } catch (const EReadError& error) {
    EXPECT_EQ(std::string(error.what()), "Error reading from stream\n" + folder + "/setinfo");
  }
  EXPECT_EQ(set.size, -1);

  // A missing image stops the load: nothing of the set comes back.
  try {
    // arm comes before the missing image and hip after it, both with good files; neither may show
    // up in set.
    Load(
        "\x21"
        "arm\na.png\n2\nleg\ngone.png\n3\nhip\nb.png\n3\n");
    FAIL() << "no failure";
  } catch (const EMessage& error) {
    EXPECT_STREQ(error.what(), "Could not load image 'gone.png'!");
  }
  EXPECT_EQ(set.size, -1);
  EXPECT_EQ(Parts(), TParts{});

  // A file that is no image fails the same way.
  dir.Write("imagesets/set/text.png", "not an image");
  EXPECT_THROW(Load("\x21"
                    "arm\ntext.png\n1\n"),
               EMessage);
  EXPECT_TRUE(set.strips.empty());
}

TEST_F(ImageSetTest, LoadImageSetReadsImagesetsSlashName) {
  dir.Write("imagesets/other/b.png", ColumnPng(9, 2));
  dir.Write("imagesets/other/setinfo",
            "\x30"
            "leg\nb.png\n3\nhip\nb.png\n9\n");
  // LoadImageSet takes only a name and looks under the relative path imagesets/, so the scratch
  // folder has to be the working directory during the call.
  TWorkingDir cwd(dir.path);
  TImageSet other = LoadImageSet("other");
  EXPECT_EQ(other.folder, "imagesets/other");
  EXPECT_EQ(other.size, 0x30);
  ASSERT_EQ(other.strips.size(), 2u);
  EXPECT_EQ(CellCount(other, "hip"), 9);
  EXPECT_EQ(other.strips["leg"]->cellwidth, 3);
  // Both parts name b.png, yet each has a strip with its own serial, as one file can be cut
  // differently: 9 / 3 = 3 columns for leg, 9 / 9 = 1 for hip.
  EXPECT_NE(other.strips["hip"]->serial, other.strips["leg"]->serial);
}
}  // namespace
