/*
 * Checks the background text in both directions and the ranges of padding and frame duration.
 * ParseBackground writes into the options it is given and BackgroundText turns them back into
 * text, so accepted texts go full circle. Refusals are judged by their whole message and, for
 * backgrounds, by the options still equalling fresh ones.
 */
#include "model/export_options.h"

#include "errors/errors.h"
#include "gtest/gtest.h"

TEST(ExportOptionsTest, BackgroundTextReadsBackAsWritten) {
  struct Case {
    std::string text;
    TBackground kind;
    // Transparent expects the same 255, 0, 255 as magenta, so only the kind tells these two apart.
    uint8_t r, g, b;
  } cases[] = {
      {"magenta", TBackground::Magenta, 255, 0, 255},
      {"transparent", TBackground::Transparent, 255, 0, 255},
      {"0,0,0", TBackground::Colour, 0, 0, 0},
      {"255,128,7", TBackground::Colour, 255, 128, 7},
  };
  for (const Case& c : cases) {
    TExportOptions options;
    ParseBackground(c.text, options);
    EXPECT_EQ(options.background, c.kind) << c.text;
    // Packs the channels into one number to compare them at once: 255,128,7 becomes 16711680 +
    // 32768 + 7 = 16744455.
    EXPECT_EQ(options.red * 65536 + options.green * 256 + options.blue,
              c.r * 65536 + c.g * 256 + c.b)
        << c.text;
    EXPECT_EQ(BackgroundText(options), c.text);
  }
}

TEST(ExportOptionsTest, OtherBackgroundsAreRefusedAndChangeNothing) {
  for (std::string text : {"", "Magenta", "none", "1,2", "1,2,3,4", "256,0,0", "-1,0,0", " 1,2,3",
                           "1,,3", "1,2,3 ", "0x1,2,3", "1000,2,3"}) {
    TExportOptions options;
    try {
      ParseBackground(text, options);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EMessage& e) {
      EXPECT_EQ(std::string(e.what()),
                "The background must be magenta, transparent or R,G,B with each channel 0 to "
                "255, not '" +
                    text + "'");
    }
    EXPECT_EQ(options, TExportOptions{}) << text;
  }
}

TEST(ExportOptionsTest, PaddingAndFrameDurationMustBeInRange) {
  struct Case {
    int32_t padding, frameMs;
    const char* message;  // empty when accepted
  } cases[] = {
      {0, 1, ""},
      {64, 60000, ""},
      {-1, 100, "The padding must be 0 to 64 pixels, not -1"},
      {65, 100, "The padding must be 0 to 64 pixels, not 65"},
      {0, 0, "The frame duration must be 1 to 60000 ms, not 0"},
      {0, 60001, "The frame duration must be 1 to 60000 ms, not 60001"},
  };
  for (const Case& c : cases) {
    TExportOptions options;
    options.padding = c.padding;
    options.frameMs = c.frameMs;
    // Stays empty unless CheckExportOptions throws, which is what the accepted rows expect.
    std::string message;
    try {
      CheckExportOptions(options);
    } catch (const EMessage& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
  }
}
