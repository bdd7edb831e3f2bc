#include "model/state.h"

#include "model/controls.h"

std::shared_ptr<TCharacter> Character;
std::shared_ptr<TAnim> CurrentAnim;
std::shared_ptr<TFrame> CurrentFrame;
uint8_t Zoom = 1;
int32_t SetSize = 0;
bool Saved = true;
std::string CharacterPath;
std::string ImageSetPath;
TExportOptions ExportOptions;
TImageMap PartImages;
TTextMap PartCellCounts;

std::string SelectedPart;
int32_t FrameDelay = 200;
int32_t LastFrameTime = 0;

void ResetState() {
  Character.reset();
  CurrentAnim.reset();
  CurrentFrame.reset();
  Zoom = 1;
  SetSize = 0;
  Saved = true;
  CharacterPath.clear();
  ImageSetPath.clear();
  ExportOptions = {};
  PartImages.clear();
  PartCellCounts.clear();
  SelectedPart.clear();
  FrameDelay = 200;
  LastFrameTime = 0;
  ResetControls();
}

TCharacter::TCharacter() {
  for (const auto& [name, strip] : PartImages) {
    bodypartr[name] = "255";
    bodypartg[name] = "255";
    bodypartb[name] = "255";
  }
}

void SetFrame(int32_t n) {
  if (!CurrentAnim || CurrentAnim->framelist.empty()) return;
  int32_t count = int32_t(CurrentAnim->framelist.size());
  if (n > count - 1) n %= count;
  if (n < 0) n = count - 1;
  CurrentFrame = CurrentAnim->framelist[size_t(n)];
}
