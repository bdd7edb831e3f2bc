/*
 * Shows what random looks of the current set come out as, and lets the user pick one or edit the
 * rules behind them. Both commands give their dialog a callback that draws looks on demand through
 * Pictures. The crowd preview remembers the looks of each round so that a click can be traced back
 * to a look, while the rules dialog redraws from one fixed seed.
 */
#include "commands/crowd.h"

#include <map>

#include "commands/look.h"
#include "errors/errors.h"
#include "model/dialogs.h"
#include "model/look.h"
#include "render/contact_sheet.h"

namespace {
std::vector<TRgbaImage> Pictures(const TDocument& doc, const std::vector<TLook>& looks) {
  // The magenta that keys a sheet's background is not meant to be looked at: the window shows
  // such looks over a tile of its own.
  TDocument shown = doc;
  if (shown.options.background == TBackground::Magenta) {
    shown.options.background = TBackground::Transparent;
  }
  std::vector<TRgbaImage> pictures;
  for (const TLook& look : looks) pictures.push_back(LookPicture(shown, look));
  return pictures;
}
}  // namespace

void CrowdPreviewCommand(TContext& context) {
  TEditor& editor = context.editor;
  const TLookRules rules = LookRulesToFollow(context);
  std::map<int32_t, std::vector<TLook>> rounds;
  auto draw = [&](int32_t round) {
    // A round is drawn up on its first request and kept. Going back to round 0 after round 1 shows
    // the same looks and takes no new seed from the generator; only the pictures are made again.
    auto& looks = rounds[round];
    if (looks.empty()) {
      const uint64_t seed = NextRandom(RandomState(editor));
      looks = RandomLooks(editor.doc.look, editor.doc.imageset, rules, {}, kCrowdLooks, seed);
    }
    return Pictures(editor.doc, looks);
  };
  const std::optional<TCrowdPick> pick = context.dialogs.crowdPreview(draw);
  if (!pick) return;
  auto round = rounds.find(pick->round);
  // The pick must name a round that was drawn and a look within it; anything else leaves the
  // character alone.
  if (round == rounds.end() || pick->index < 0 || size_t(pick->index) >= round->second.size()) {
    return;
  }
  PickLookCommand(editor, round->second[size_t(pick->index)]);
}

void LookRulesCommand(TContext& context) {
  TEditor& editor = context.editor;
  const TImageSet& set = editor.doc.imageset;
  if (set.folder.empty()) return;
  TLookRules initial;
  try {
    // A set without a rules file gives empty rules. When loading throws, the assignment never
    // happens, so the dialog starts from the empty rules made above.
    initial = LoadLookRules(set.folder).value_or(TLookRules());
  } catch (const EMessage& e) {
    context.dialogs.notify(
        std::string(e.what()) + "\nThe dialog starts with no rules; OK replaces the file.", false);
  }
  std::vector<std::string> parts;
  for (const auto& [part, strip] : set.strips) parts.push_back(part);
  // The same seed for every preview, so that a change of the rules shows as that change alone.
  const uint64_t seed = editor.random.seeded ? editor.random.state : 1;
  auto preview = [&](const TLookRules& rules) {
    return Pictures(editor.doc, RandomLooks(editor.doc.look, set, rules, {}, kPreviewLooks, seed));
  };
  const std::optional<TLookRules> chosen = context.dialogs.lookRules(initial, parts, preview);
  if (!chosen) return;
  try {
    WriteLookRules(*chosen, set.folder);
    context.dialogs.status("Saved " + LookRulesPath(set.folder));
  } catch (const EMessage& e) {
    context.dialogs.notify(e.what(), true);
  }
}
