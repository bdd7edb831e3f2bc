// The crowd preview and the Palettes and Outfits dialog, clicked through without running them
// modally; the colour and text requesters are scripted.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "gtest/gtest.h"
#include "ui/look_dialogs_qt.h"

namespace {
struct LookDialogsTest : testing::Test {
  TDialogs asks = SilentDialogs();  // the requesters the dialogs ask through
};

TRgbaImage Square(uint8_t red) {
  TRgbaImage image{8, 8, {}};
  for (int i = 0; i < 64; ++i) image.pixels.insert(image.pixels.end(), {red, 0, 0, 255});
  return image;
}

template <typename T>
T* Find(QDialog& dialog, const char* name) {
  T* found = dialog.findChild<T*>(name);
  EXPECT_TRUE(found) << name;
  return found;
}
}  // namespace

TEST_F(LookDialogsTest, TheCrowdPreviewShowsARoundRegeneratesAndAnswersTheLookClicked) {
  std::vector<int32_t> rounds;
  auto draw = [&](int32_t round) {
    rounds.push_back(round);
    return std::vector<TRgbaImage>(6, Square(uint8_t(round)));
  };
  std::unique_ptr<QDialog> dialog = MakeCrowdDialog(draw);
  EXPECT_EQ(dialog->findChildren<QToolButton*>().size(), 6);
  EXPECT_FALSE(CrowdPickOf(*dialog));
  Find<QPushButton>(*dialog, "regenerate")->click();
  Find<QPushButton>(*dialog, "regenerate")->click();
  EXPECT_EQ(rounds, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(dialog->findChildren<QToolButton*>().size(), 6);  // the old round's are gone
  Find<QToolButton>(*dialog, "look4")->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(CrowdPickOf(*dialog), (TCrowdPick{2, 4}));
}

TEST_F(LookDialogsTest, PalettesAndGroupsAreEditedByClicksAndThePreviewFollows) {
  TLookRules initial;
  initial.palettes["skin"] = {{250, 220, 200}};
  initial.tints = {{{"head"}, "skin"}};
  std::vector<TLookRules> previewed;
  auto preview = [&](const TLookRules& rules) {
    previewed.push_back(rules);
    return std::vector<TRgbaImage>(3, Square(9));
  };
  std::vector<TRgb> asked;
  std::vector<std::optional<TRgb>> colours = {TRgb{10, 20, 30}, TRgb{1, 2, 3}};
  asks.chooseColour = [&](TRgb start) {
    asked.push_back(start);
    std::optional<TRgb> answer = colours.front();
    colours.erase(colours.begin());
    return answer;
  };
  asks.askText = [](const std::string&, const std::string&, const std::string&) {
    return std::optional<std::string>("cloth");
  };
  std::unique_ptr<QDialog> dialog =
      MakeLookRulesDialog(initial, {"hand", "head", "torso"}, preview, asks);
  EXPECT_EQ(ReadLookRulesDialog(*dialog), initial);
  EXPECT_TRUE(Find<QLabel>(*dialog, "preview2"));
  ASSERT_EQ(previewed.size(), 1u);

  // A colour added with the requester, which opens with the palette's last colour; the first
  // one picked and removed. A palette in use cannot be removed, nor its last colour.
  Find<QPushButton>(*dialog, "addColour:skin")->click();
  EXPECT_EQ(asked, (std::vector<TRgb>{{250, 220, 200}}));
  EXPECT_EQ(previewed.back().palettes.at("skin"),
            (std::vector<TRgb>{{250, 220, 200}, {10, 20, 30}}));
  Find<QPushButton>(*dialog, "swatch:skin:0")->click();
  Find<QPushButton>(*dialog, "removeColour:skin")->click();
  EXPECT_EQ(ReadLookRulesDialog(*dialog).palettes.at("skin"), (std::vector<TRgb>{{10, 20, 30}}));
  EXPECT_FALSE(Find<QPushButton>(*dialog, "removeColour:skin")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(*dialog, "removePalette:skin")->isEnabled());

  // A new palette, named and given its first colour; groups ticked part by part.
  Find<QPushButton>(*dialog, "newPalette")->click();
  EXPECT_EQ(ReadLookRulesDialog(*dialog).palettes.at("cloth"), (std::vector<TRgb>{{1, 2, 3}}));
  Find<QCheckBox>(*dialog, "tint:0:hand")->setChecked(true);
  Find<QComboBox>(*dialog, "tintPalette:0")->setCurrentText("cloth");
  Find<QPushButton>(*dialog, "addCellGroup")->click();
  Find<QCheckBox>(*dialog, "cell:0:torso")->setChecked(true);
  Find<QCheckBox>(*dialog, "cell:0:hand")->setChecked(true);
  Find<QPushButton>(*dialog, "addTintGroup")->click();  // left empty: not written
  TLookRules rules = ReadLookRulesDialog(*dialog);
  EXPECT_EQ(rules.tints, (std::vector<TTintGroup>{{{"head", "hand"}, "cloth"}}));
  EXPECT_EQ(rules.cells, (std::vector<TCellGroup>{{{"torso", "hand"}}}));
  EXPECT_EQ(previewed.back().cells, rules.cells);

  // With its group gone, the palette can go too.
  Find<QPushButton>(*dialog, "removeTint:0")->click();
  Find<QPushButton>(*dialog, "removePalette:skin")->click();
  rules = ReadLookRulesDialog(*dialog);
  EXPECT_EQ(rules.palettes.size(), 1u);
  EXPECT_EQ(rules.palettes.count("cloth"), 1u);
  EXPECT_TRUE(rules.tints.empty());
}
