// Program-wide state. Everything here lives on the GUI thread only; nothing is locked.
//
// Who sets what:
//   start-up        all of it, once (app/startup.cpp)
//   image-set switch Character, PartImages, PartCellCounts, SetSize together
//   animation list  CurrentAnim; frame steps, playback and export move CurrentFrame (SetFrame)
//   appearance      Zoom; Saved goes false on appearance changes, true after an export
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/export_options.h"
#include "model/records.h"
#include "platform/image.h"

using TImageMap = std::map<std::string, std::shared_ptr<TImageStrip>>;

extern std::shared_ptr<TCharacter> Character;  // none until start-up creates it
extern std::shared_ptr<TAnim> CurrentAnim;     // the animation shown and stepped
extern std::shared_ptr<TFrame> CurrentFrame;   // the frame drawn; only SetFrame moves it
extern uint8_t Zoom;                           // whole-number magnification, 1..255
extern int32_t SetSize;                        // pixels: one character cell of the image set
extern bool Saved;                             // false once the appearance has unsaved edits
extern std::string CharacterPath;  // the .character file opened or saved last; empty: Untitled
extern std::string ImageSetPath;   // the folder the image set was loaded from, as given
// The options every export from the window uses, and a character file saves.
extern TExportOptions ExportOptions;
extern TImageMap PartImages;     // body-part name -> image strip
extern TTextMap PartCellCounts;  // body-part name -> cell count as decimal text

// The main loop's own state.
extern std::string SelectedPart;  // the body part that the stepper and Color act on
extern int32_t FrameDelay;        // milliseconds between automatic advances; <= 0 is stopped
extern int32_t LastFrameTime;     // clock reading (ms) at the last automatic advance

// Puts every value above back to its start value (tests; start-up).
void ResetState();

// Makes frame n of CurrentAnim current. n above the last position wraps by remainder; any
// negative n selects the last frame. With no frames (or no animation) nothing changes.
void SetFrame(int32_t n);
