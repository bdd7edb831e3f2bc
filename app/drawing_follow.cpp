#include "app/drawing_follow.h"

#include "commands/drawing_watch.h"
#include "ui/file_watch.h"

namespace {
// What the watch was last chosen for; a set's strips are new whenever it is loaded again.
struct TFollowed {
  bool known = false;
  bool on = false;
  TImageSet set;
} followed;
}  // namespace

void FollowDrawing(const TContext& context) {
  const TEditor& editor = context.editor;
  if (followed.known && followed.on == editor.watch.on && followed.set == editor.doc.imageset)
    return;
  followed = {true, editor.watch.on, editor.doc.imageset};
  WatchFile(DrawingToWatch(context));
}
