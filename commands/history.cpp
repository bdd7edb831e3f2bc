#include "commands/history.h"

void UndoCommand() {}
void RedoCommand() {}
std::string UndoText() {
  return "Undo";
}
std::string RedoText() {
  return "Redo";
}
bool CanUndo() {
  return false;
}
bool CanRedo() {
  return false;
}
void ClearHistory() {}
