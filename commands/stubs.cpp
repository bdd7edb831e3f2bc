// Temporary definitions until the commands land; each owner deletes its part.
#include <memory>
#include <string>

#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/imagesets.h"

// Each call here returns at once, changing nothing; a second definition with the same signature
// fails at link time until its line here goes.
void SelectPart() {}
void ApplyShownPart() {}
void SetCell() {}
void SetTint() {}
void ZoomIn() {}
void ZoomOut() {}
void SelectAnim(const std::shared_ptr<TAnim>&) {}
void AddAnim() {}
void DeleteAnim() {}
void PrevFrame() {}
void NextFrame() {}
void Play() {}
void Stop() {}
void SetSpeed() {}
void PlaybackTick() {}
void ChangeImageSetCommand() {}
// Both arguments are ignored, so nothing is loaded.
void ChangeImageSet(const std::string&, const std::string&) {}
