// A program built like charmaker whose one command fails with nothing to catch it: it must
// end with the failure's text on the standard error stream and status -1.
#include "app/event_loop.h"
#include "app/exit.h"
#include "app/program.h"
#include "errors/errors.h"
#include "ui/gui.h"

int main() {
  return RunGuarded([] {
    TContext context;
    TProgram program{context};
    // Closing a modified character asks first; the question fails.
    context.editor.doc.look["arm"] = TPartLook{1, 255, 255, 255};
    context.dialogs.confirm = [](const std::string&, bool) -> bool {
      throw EReadError("animations/walk");
    };
    PostEvent(program.events, TEvent{EventWindowClose, nullptr, 0, nullptr});
    return RunEventLoop(program);
  });
}
