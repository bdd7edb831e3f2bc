// Broken and hostile input, fed both to the editor (through the add-animation and image-set
// commands with scripted requesters) and to charmaker-export. Every case must give its exact
// message, keep the editor running with nothing changed, and make the tool exit with status
// 1 without touching the file it was asked to write.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "cli/export_cli.h"
#include "codecs/jpeg_writer.h"
#include "codecs/png_writer.h"
#include "commands/animations.h"
#include "commands/editor.h"
#include "commands/imagesets.h"
#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/imageset.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"
#include "tools/image_writers.h"

namespace {
namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

// A 32 x 8 strip of noise, so that every cut lands inside real pixel data.
TRgbaImage NoiseStrip() {
  // The pixel list starts empty and grows to 32 x 8 x 4 = 1024 bytes. With the 2 cells that
  // SetWithStrip announces, the strip divides into cells 16 pixels wide.
  TRgbaImage image{32, 8, {}};
  uint32_t seed = 4242;
  for (int i = 0; i < 32 * 8 * 4; ++i) {
    // A linear congruential step: unsigned arithmetic wraps modulo 2^32, so the overflow is well
    // defined. The byte is taken from bits 16 to 23, as the lowest bits of such a generator repeat
    // after short periods.
    seed = seed * 1103515245 + 12345;
    image.pixels.push_back(i % 4 == 3 ? 255 : uint8_t(seed >> 16));
  }
  return image;
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table: the register starts with
// all bits set and is inverted at the end. Empty data gives 0.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is 0 for a clear low bit and all ones for a set one, so the polynomial is
    // applied exactly when the bit shifted out is 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

// Overwrites four bytes in place, highest first: 32 becomes 00 00 00 20. The vector must already
// reach at + 4, as indexing does not grow it.
void PutU32BigEndian(TBytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

// Overwrites two bytes in place; bigEndian decides which of them gets the low half. 300 (0x012C)
// is stored as 01 2C for JPEG and as 2C 01 for TGA.
void PutU16At(TBytes& bytes, size_t at, uint16_t value, bool bigEndian) {
  bytes[at + (bigEndian ? 1 : 0)] = uint8_t(value);
  bytes[at + (bigEndian ? 0 : 1)] = uint8_t(value >> 8);
}

// The PNG with its IHDR size replaced and the chunk's checksum made right again, so that the
// size itself is what the decoder must refuse.
TBytes PngAnnouncing(uint32_t width, uint32_t height) {
  // A PNG opens with an 8-byte signature, then the IHDR chunk: length at 8, type at 12, width at
  // 16, height at 20, five more bytes from 24 and the checksum at 29.
  TBytes png = EncodePng(NoiseStrip());
  PutU32BigEndian(png, 16, width);
  PutU32BigEndian(png, 20, height);
  // The checksum covers the type and the 13 data bytes, 17 from offset 12, but not the length. It
  // must be computed after both sizes are written, or the chunk could be refused for its checksum
  // instead.
  PutU32BigEndian(png, 29, Crc32(png.data() + 12, 17));
  return png;
}

// Offset of the JPEG frame header's fields (precision, height, width) after its marker.
size_t JpegFrameAt(const TBytes& jpeg) {
  // Looks for FF C0, the baseline frame marker. The marker and a two-byte segment length come
  // before the precision, hence i + 4. Writing i + 1 < size() also holds for an empty vector,
  // where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i + 4;
  return 0;
}

// From the offset found, precision takes one byte, height the next two and width the two after.
// The compressed data still describes 32 x 8 pixels.
TBytes JpegWith(uint8_t precision, uint16_t width, uint16_t height) {
  TBytes jpeg = EncodeJpeg(NoiseStrip(), 90);
  size_t at = JpegFrameAt(jpeg);
  jpeg[at] = precision;
  PutU16At(jpeg, at + 1, height, true);
  PutU16At(jpeg, at + 3, width, true);
  return jpeg;
}

// The BMP header keeps width at byte 18 and height at 22, each in four little-endian bytes. The
// pixel data stays as it was, so header and data disagree.
TBytes BmpWithSize(int32_t width, int32_t height) {
  TBytes bmp = EncodeBmp(NoiseStrip());
  for (int i = 0; i < 4; ++i) {
    bmp[18 + size_t(i)] = uint8_t(uint32_t(width) >> (8 * i));
    bmp[22 + size_t(i)] = uint8_t(uint32_t(height) >> (8 * i));
  }
  return bmp;
}

TBytes TgaWithSize(uint16_t width, uint16_t height) {
  TBytes tga = EncodeTga(NoiseStrip());
  PutU16At(tga, 12, width, false);
  PutU16At(tga, 14, height, false);
  return tga;
}

// Takes the bytes by value, so the caller's copy stays whole for the next cut. keep must not
// exceed the size, since resize would then append zeros.
TBytes Cut(TBytes bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// Animation files written byte by byte: the header, then records.
TBytes AnimHeader(uint16_t frames, uint16_t joints) {
  // Five bytes: a zero, then the two counts, low byte first. AnimHeader(1, 1) gives 00 01 00 01
  // 00.
  return {0, uint8_t(frames), uint8_t(frames >> 8), uint8_t(joints), uint8_t(joints >> 8)};
}

// nameLength is written as given and need not match name, which is how a record promises more
// bytes than it holds. A truthful record for "bar" takes 4 + 4 + 3 + 8 = 19 bytes.
TBytes AnimRecord(int32_t nameLength, const std::string& name) {
  TBytes out = {1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(nameLength) >> (8 * i)));
  out.insert(out.end(), name.begin(), name.end());
  out.resize(out.size() + 8, 0);  // x and y
  return out;
}

TBytes Join(std::initializer_list<TBytes> pieces) {
  TBytes out;
  for (const TBytes& piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

enum class TInput { ImageSet, Animation };

// One row of the table. make writes the damaged files only when the test reaches the row, and name
// is what both the tool's arguments and the requester's answer are built from.
struct TBadInput {
  std::string what;
  TInput input;
  std::string name;  // the set's folder name or the animation's file name
  std::function<void(const TScratchDir& root)> make;
  std::string message;
};

// A set named name with one part "bar" whose strip is file, holding bytes.
std::function<void(const TScratchDir&)> SetWithStrip(const std::string& name,
                                                     const std::string& file, TBytes bytes) {
  return [=](const TScratchDir& root) {
    // The literal is split after \x20 because a hex escape takes every hex digit that follows: in
    // one piece it would swallow the b and a of bar.
    root.Write("imagesets/" + name + "/setinfo",
               "\x20"
               "bar\n" +
                   file + "\n2\n");
    root.Write("imagesets/" + name + "/" + file, bytes);
  };
}

std::function<void(const TScratchDir&)> AnimFile(const std::string& name, TBytes bytes) {
  return [=](const TScratchDir& root) { root.Write("animations/" + name, bytes); };
}

std::string CouldNotLoad(const std::string& file) {
  return "Could not load image '" + file + "'!";
}

std::vector<TBadInput> BadInputs() {
  std::vector<TBadInput> cases;
  // A file that ends too early is named on the message's second line, as the program opened
  // it: "<root>" stands for the scratch folder, which the cases do not know yet.
  const std::string readError = "Error reading from stream";
  // Names the set after the number of cases so far (the first is case0), so that each gets its own
  // folder in the scratch root they all share.
  auto strip = [&](const std::string& what, const std::string& file, TBytes bytes) {
    std::string set = "case" + std::to_string(cases.size());
    cases.push_back({what, TInput::ImageSet, set, SetWithStrip(set, file, std::move(bytes)),
                     CouldNotLoad(file)});
  };
  auto anim = [&](const std::string& what, TBytes bytes, const std::string& message) {
    std::string name = "case" + std::to_string(cases.size());
    // Only a read error names the file, so only that message gets a second line with the path.
    cases.push_back({what, TInput::Animation, name, AnimFile(name, std::move(bytes)),
                     message == readError ? message + "\n<root>/animations/" + name : message});
  };

  // Images cut short at several points, in every format.
  TRgbaImage noise = NoiseStrip();
  std::pair<std::string, TBytes> formats[] = {{"png", EncodePng(noise)},
                                              {"jpg", EncodeJpeg(noise, 90)},
                                              {"bmp", EncodeBmp(noise)},
                                              {"tga", EncodeTga(noise)}};
  for (const auto& [extension, bytes] : formats) {
    // Lengths 0 and 1 leave no whole signature, 10 and 30 stop early in the file (for PNG, 30 ends
    // inside the IHDR checksum), and the last two fall later. The last one needs a file of at
    // least 40 bytes, or the unsigned subtraction would wrap.
    for (size_t keep :
         {size_t(0), size_t(1), size_t(10), size_t(30), bytes.size() / 2, bytes.size() - 40}) {
      strip(extension + " cut to " + std::to_string(keep) + " of " + std::to_string(bytes.size()) +
                " bytes",
            "bar." + extension, Cut(bytes, keep));
    }
  }

  // Corrupt data.
  TBytes badChecksum = EncodePng(noise);
  // IHDR ends with byte 32, so these ten bytes lie after the header. XOR with a nonzero value
  // changes each of them whatever it held, which a plain assignment could not promise.
  for (size_t i = 60; i < 70; ++i) badChecksum[i] ^= 0x5A;
  strip("png with damaged image data", "bar.png", badChecksum);
  strip("jpg with a 12-bit frame", "bar.jpg", JpegWith(12, 32, 8));
  TBytes badBmp = EncodeBmp(noise);
  badBmp[14] = 7;  // no such info header
  strip("bmp with a header of unknown size", "bar.bmp", badBmp);
  TBytes badTga = EncodeTga(noise);
  badTga[2] = 5;  // no such image type
  strip("tga of an unknown image type", "bar.tga", badTga);

  // Nothing to show, and more than the budget.
  strip("png 0 pixels wide", "bar.png", PngAnnouncing(0, 8));
  strip("png 0 pixels high", "bar.png", PngAnnouncing(32, 0));
  strip("jpg 0 pixels high", "bar.jpg", JpegWith(8, 32, 0));
  strip("bmp 0 pixels wide", "bar.bmp", BmpWithSize(0, 8));
  strip("tga 0 pixels high", "bar.tga", TgaWithSize(32, 0));
  // At four bytes a pixel this would take 40 GB. The pixel count, 10,000,000,000, does not fit in
  // 32 bits either: a 32-bit product would wrap to 1,410,065,408.
  strip("png announcing 100000 x 100000", "bar.png", PngAnnouncing(100000, 100000));
  strip("png announcing 10000 x 10000 (400 MB)", "bar.png", PngAnnouncing(10000, 10000));
  strip("jpg announcing 20000 x 20000", "bar.jpg", JpegWith(8, 20000, 20000));
  strip("bmp announcing 16384 x 16384 (1 GB)", "bar.bmp", BmpWithSize(16384, 16384));
  strip("tga announcing 9000 x 9000 (324 MB)", "bar.tga", TgaWithSize(9000, 9000));

  // Not an image at all.
  std::string text = "This is a shopping list, not a picture.\n";
  strip("text under an image name", "bar.png", TBytes(text.begin(), text.end()));
  strip("an animation file under an image name", "bar.tga",
        Join({AnimHeader(1, 1), AnimRecord(3, "bar")}));

  // Cell counts that leave no cell.
  auto setinfo = [&](const std::string& what, const std::string& content,
                     const std::string& message) {
    std::string set = "case" + std::to_string(cases.size());
    cases.push_back(
        {what, TInput::ImageSet, set,
         [=](const TScratchDir& root) {
           root.Write("imagesets/" + set + "/setinfo", content);
           root.Write("imagesets/" + set + "/bar.png", EncodePng(NoiseStrip()));
         },
         message == readError ? message + "\n<root>/imagesets/" + set + "/setinfo" : message});
  };
  setinfo("a cell count of 0",
          "\x20"
          "bar\nbar.png\n0\n",
          CouldNotLoad("bar.png"));
  setinfo("a negative cell count",
          "\x20"
          "bar\nbar.png\n-3\n",
          CouldNotLoad("bar.png"));
  // The strip is 32 pixels wide, so this many cells would leave each a width of 0 whole pixels.
  // The count itself still fits in int32_t.
  setinfo("more cells than pixels",
          "\x20"
          "bar\nbar.png\n2000000000\n",
          CouldNotLoad("bar.png"));
  setinfo("an empty setinfo", "", readError);
  // From the set's folder, the two steps up lead to the scratch root, where no case creates a
  // folder named elsewhere.
  setinfo("a strip named outside the set that does not exist",
          "\x20"
          "bar\n../../elsewhere/bar.png\n2\n",
          CouldNotLoad("../../elsewhere/bar.png"));
  // The text ends before the count, yet the expected message is the strip's and not the read error
  // that an empty setinfo gives.
  setinfo("an entry cut short before its count",
          "\x20"
          "bar\nbar.png",
          CouldNotLoad("bar.png"));

  // Folders, files and links where the other is expected.
  cases.push_back({"a file where the set's folder should be", TInput::ImageSet, "flat",
                   [&](const TScratchDir& root) { root.Write("imagesets/flat", "not a folder"); },
                   "Image set not found 'flat'!"});
  cases.push_back({"a folder where setinfo should be", TInput::ImageSet, "nested",
                   [&](const TScratchDir& root) { root.MakeDir("imagesets/nested/setinfo"); },
                   "Invalid image set 'nested': Setinfo missing!"});
  cases.push_back({"a folder where a strip should be", TInput::ImageSet, "hollow",
                   [&](const TScratchDir& root) {
                     root.Write("imagesets/hollow/setinfo",
                                "\x20"
                                "bar\nbar.png\n2\n");
                     root.MakeDir("imagesets/hollow/bar.png");
                   },
                   CouldNotLoad("bar.png")});
  cases.push_back({"a file where a strip's folder should be", TInput::ImageSet, "sub",
                   [&](const TScratchDir& root) {
                     root.Write("imagesets/sub/setinfo",
                                "\x20"
                                "bar\nparts/bar.png\n2\n");
                     root.Write("imagesets/sub/parts", EncodePng(NoiseStrip()));
                   },
                   CouldNotLoad("parts/bar.png")});
  cases.push_back({"a set folder that links to itself", TInput::ImageSet, "loop",
                   [&](const TScratchDir& root) {
                     root.MakeDir("imagesets");
                     // A relative target is resolved from the link's own folder, so the link
                     // points to itself. That folder has to exist first, as create_symlink makes
                     // no parents.
                     fs::create_symlink("loop", root.path + "/imagesets/loop");
                   },
                   "Image set not found 'loop'!"});
  cases.push_back({"a strip that links to itself", TInput::ImageSet, "striploop",
                   [&](const TScratchDir& root) {
                     root.Write("imagesets/striploop/setinfo",
                                "\x20"
                                "bar\nbar.png\n2\n");
                     fs::create_symlink("bar.png", root.path + "/imagesets/striploop/bar.png");
                   },
                   CouldNotLoad("bar.png")});
  cases.push_back({"a folder where the animation file should be", TInput::Animation, "walk",
                   [&](const TScratchDir& root) { root.MakeDir("animations/walk"); },
                   "Could not find animation file 'walk'!"});
  cases.push_back({"an animation file that links to itself", TInput::Animation, "spin",
                   [&](const TScratchDir& root) {
                     root.MakeDir("animations");
                     fs::create_symlink("spin", root.path + "/animations/spin");
                   },
                   "Could not find animation file 'spin'!"});

  // Named pipes: opening one for reading would wait for a writer that never comes.
  auto pipe = [&](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path; };
  // pipe is copied into the function by [=]; a reference would dangle, as the test calls make only
  // after BadInputs has returned.
  cases.push_back({"a named pipe where a strip should be", TInput::ImageSet, "pipestrip",
                   [=](const TScratchDir& root) {
                     root.Write("imagesets/pipestrip/setinfo",
                                "\x20"
                                "bar\nbar.png\n2\n");
                     pipe(root.path + "/imagesets/pipestrip/bar.png");
                   },
                   CouldNotLoad("bar.png")});
  cases.push_back({"a named pipe where setinfo should be", TInput::ImageSet, "pipeset",
                   [=](const TScratchDir& root) {
                     root.MakeDir("imagesets/pipeset");
                     pipe(root.path + "/imagesets/pipeset/setinfo");
                   },
                   "Invalid image set 'pipeset': Setinfo missing!"});
  cases.push_back({"a named pipe where the animation file should be", TInput::Animation, "pipe",
                   [=](const TScratchDir& root) {
                     root.MakeDir("animations");
                     pipe(root.path + "/animations/pipe");
                   },
                   "Could not find animation file 'pipe'!"});

  // Animation files whose counts and name lengths promise more than they hold.
  anim("an empty animation file", {}, readError);
  anim("an animation header cut short", Cut(AnimHeader(1, 1), 3), readError);
  // That is 4,294,836,225 records, more than int32_t can hold, so neither the product nor memory
  // reserved on the header's word alone can be relied on.
  anim("65535 frames of 65535 joints announced in 5 bytes", AnimHeader(65535, 65535), readError);
  anim("65535 frames of 65535 joints with one record",
       Join({AnimHeader(65535, 65535), AnimRecord(3, "bar")}), readError);
  anim("a name length of -1", Join({AnimHeader(1, 1), AnimRecord(-1, "")}), readError);
  anim("the most negative name length", Join({AnimHeader(1, 1), AnimRecord(INT32_MIN, "")}),
       readError);
  // Adding even 1 to this length overflows int32_t, so an end position computed in 32 bits would
  // go wrong. Only 11 bytes follow the length.
  anim("a name length of 2147483647", Join({AnimHeader(1, 1), AnimRecord(INT32_MAX, "bar")}),
       readError);
  // A 5-byte header and two 19-byte records make 43 bytes; keeping 42 loses the last byte of the
  // second y.
  anim("a file one byte short of its last y",
       Cut(Join({AnimHeader(2, 1), AnimRecord(3, "bar"), AnimRecord(3, "bar")}), 5 + 19 * 2 - 1),
       readError);
  // Read in AnimHeader's layout, the PNG signature 89 50 4E 47 0D announces 20048 frames of 3399
  // joints; the expected outcome is the read error of a file that ends too early.
  anim("an image under an animation name", EncodePng(noise), readError);
  return cases;
}

// The editor starts from a good set and animation with edits the user would hate to lose.
struct BadInputTest : CommandTest {
  TScratchDir root;
  std::string output;

  void SetUp() override {
    CommandTest::SetUp();
    // 64 pixels in 2 cells make cells 32 wide, twice those of the noise strip, so the two sets can
    // be told apart by cell width.
    TRgbaImage strip{64, 2, std::vector<uint8_t>(64 * 2 * 4, 200)};
    root.Write("imagesets/good/setinfo",
               "\x20"
               "bar\nbar.png\n2\n");
    root.Write("imagesets/good/bar.png", EncodePng(strip));
    auto anim = std::make_shared<TAnim>();
    for (int k = 0; k < 3; ++k) {
      auto frame = std::make_shared<TFrame>();
      frame->num = k;
      // The second joint points at the first, so the vector must not reallocate between the two
      // push_backs; reserving both places keeps &joints[0] valid.
      frame->joints.reserve(2);
      frame->joints.push_back(TJoint{0, 0.5f, 0, nullptr, frame.get(), ""});
      frame->joints.push_back(TJoint{1, 0.5f, 1, &frame->joints[0], frame.get(), "bar"});
      anim->framelist.push_back(frame);
    }
    root.Write("animations/good", EncodeAnim(*anim));
    output = root.MakeDir("out") + "/sheet.png";
  }

  // Order matters: the set is loaded before its part bar is edited, and shown is cleared last, so
  // that boxes raised here do not count against a case.
  void StartEditor() {
    ResetEditor(editor);
    ChangeImageSet(editor, root.path + "/imagesets/good", "good");
    ShowAnim(editor, LoadAnimFile(root.path + "/animations/good", "good"), 2);
    Apply(editor, "Cell of bar", [&](TDocument& doc) { doc.look["bar"].cell = 1; });
    Apply(editor, "Tint of bar", [&](TDocument& doc) { doc.look["bar"].red = 40; });
    View.frameDelay = 500;
    View.row = 0;
    shown.clear();
  }
};

// The files the table damages load when whole, so each case fails by its damage alone.
TEST_F(BadInputTest, TheUndamagedFilesLoad) {
  TRgbaImage noise = NoiseStrip();
  std::pair<std::string, TBytes> formats[] = {{"png", EncodePng(noise)},
                                              {"jpg", EncodeJpeg(noise, 90)},
                                              {"bmp", EncodeBmp(noise)},
                                              {"tga", EncodeTga(noise)}};
  for (const auto& [extension, bytes] : formats) {
    SetWithStrip("whole" + extension, "bar." + extension, bytes)(root);
    StartEditor();
    EXPECT_NO_THROW(ChangeImageSet(editor, root.path + "/imagesets/whole" + extension, extension));
    ASSERT_EQ(Doc.imageset.strips.count("bar"), 1u) << extension;
    // 32 / 2 = 16, while the good set's bar has 64 / 2 = 32, so this also proves that the new set
    // replaced the good one.
    EXPECT_EQ(Doc.imageset.strips["bar"]->cellwidth, 16) << extension;
  }
  ResetEditor(editor);
  EXPECT_NO_THROW(LoadAnimFile(root.path + "/animations/good", "good"));
}

TEST_F(BadInputTest, EveryBrokenInputGivesItsMessageAndChangesNothing) {
  for (TBadInput c : BadInputs()) {
    SCOPED_TRACE(c.what);
    c.make(root);
    // Completes the message now that the folder is known; c is a copy, and a message holds the
    // placeholder at most once.
    if (size_t at = c.message.find("<root>"); at != std::string::npos) {
      c.message.replace(at, 6, root.path);
    }

    // charmaker-export: status 1, the message, and the file it was to write untouched.
    root.Write("out/sheet.png", "the previous sheet");
    bool isSet = c.input == TInput::ImageSet;
    // The broken input takes its own place in the arguments and the good one fills the other, so
    // each run has a single thing wrong.
    std::vector<std::string> args = {
        "--root",   root.path, "--imageset",           isSet ? c.name : "good",
        "--output", output,    isSet ? "good" : c.name};
    std::ostringstream out, err;
    ResetEditor(editor);
    EXPECT_EQ(RunExportCli(args, out, err), 1);
    EXPECT_EQ(err.str(), "charmaker-export: " + c.message + "\n");
    TBytes kept = ReadBytes(output);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the previous sheet");
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path + "/out"), {}), 1);  // no leftovers

    // The editor: a serious notification with the message, and nothing changed.
    StartEditor();
    // Taken after StartEditor and before the command, so the comparison covers only what the
    // command did.
    TStateSnapshot before(editor);
    pathAnswers = {root.path + (isSet ? "/imagesets/" : "/animations/") + c.name};
    EXPECT_NO_THROW(isSet ? ChangeImageSetCommand(context) : AddAnim(context));
    // Compares the whole list, so a second box, or one not marked serious, fails too.
    EXPECT_EQ(shown, (std::vector<TShownBox>{{c.message, true}}));
    ExpectUnchanged(editor, before);
  }
}
}  // namespace
