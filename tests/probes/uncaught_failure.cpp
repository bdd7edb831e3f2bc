// A program built like charmaker whose one command fails with nothing to catch it: it must
// end with the failure's text on the standard error stream and status -1.
#include "app/dispatch.h"
#include "app/event_loop.h"
#include "app/exit.h"
#include "commands/editor.h"
#include "errors/errors.h"
#include "ui/gui.h"

int main() {
  return RunGuarded([] {
    DispatchTable = {{"failing command",
                      EventGadgetAction,
                      nullptr,
                      {},
                      [](TEditor&, const TEvent&) { throw EReadError("animations/walk"); },
                      true}};
    PostEvent(EventQueue, TEvent{EventGadgetAction, nullptr, 0, nullptr});
    TEditor editor;
    return RunEventLoop(editor);
  });
}
