/*
 * Drops a step's content reference, selections and names, keeping its opcode.
 */
#include "operations/history/UndoState.h"

void UndoState::ReleaseContents() {
  content.Set(nullptr);
  submitted.Clear();
  after.Clear();
  before.Clear();
  name = "";
  undoName = "";
}
