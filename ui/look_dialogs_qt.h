// Inside ui/ and its tests only: the crowd preview and the Palettes and Outfits dialog of
// model/dialogs.h, built apart from running them so that a test can click through one.
//
// Controls are found by object name: the crowd preview's "look<i>" buttons and "regenerate";
// the rules dialog's "newPalette", "addColour:<palette>", "removeColour:<palette>",
// "removePalette:<palette>", "swatch:<palette>:<i>", "addTintGroup", "tintPalette:<g>",
// "tint:<g>:<part>", "removeTint:<g>", "addCellGroup", "cell:<g>:<part>", "removeCell:<g>" and
// the preview's "preview<i>" pictures (part names in UTF-8).
#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/dialogs.h"

// pictures as pixmaps of one size, at most side pixels on a side: cropped alike to the box of
// every picture's drawn pixels where their background is transparent, over a light tile;
// larger ones shrink smoothly, smaller ones grow by whole steps.
std::vector<QPixmap> LookThumbnails(const std::vector<TRgbaImage>& pictures, int side);

// The crowd preview, showing round 0 of draw, not yet shown. Clicking a look accepts it.
std::unique_ptr<QDialog> MakeCrowdDialog(const TDrawCrowd& draw);
// The look clicked in dialog, or nothing.
std::optional<TCrowdPick> CrowdPickOf(QDialog& dialog);
std::optional<TCrowdPick> RunCrowdDialog(const TDrawCrowd& draw);

// The Palettes and Outfits dialog, filled with initial, not yet shown; it asks for colours and
// palette names through asks.
std::unique_ptr<QDialog> MakeLookRulesDialog(const TLookRules& initial,
                                             const std::vector<std::string>& parts,
                                             const TPreviewLooks& preview, const TDialogs& asks);
// The rules as the dialog holds them now (groups without parts left out).
TLookRules ReadLookRulesDialog(QDialog& dialog);
std::optional<TLookRules> RunLookRulesDialog(const TLookRules& initial,
                                             const std::vector<std::string>& parts,
                                             const TPreviewLooks& preview, const TDialogs& asks);
