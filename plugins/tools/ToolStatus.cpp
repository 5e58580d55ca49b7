/*
 * Builds the status bar and pane texts for the tools from server strings, key names, the host's
 * selection hint and the pointer's pixel. ShowFreehandStatus combines the pieces and needs
 * non-null services; view and point may be null, which only skips the pane.
 */
#include "plugins/tools/ToolStatus.h"

#include "framework/core/base/FormatText.h"
#include "framework/core/keys/KeyBindings.h"
#include "framework/core/windows/ModuleContext.h"

// From the server's own table: in the program the process's table is the host's.
String LoadToolString(uint32_t id) {
  String text;
  text.LoadStringFrom(ModuleInstance(), id);
  return text;
}

String ModifierNames(uint32_t mask) {
  String names;
  FormatModifierNames(mask, names);
  return names;
}

void AppendSelectionHint(IHostServices* services, String& text) {
  // Zeroed first, so the hint reads as empty if the host writes nothing.
  char hint[260] = {};
  services->GetSelectionHint(hint, sizeof hint);
  text += static_cast<char>(GetSeparatorChar(2));
  text += ' ';
  text += hint;
}

POINT DisplayPoint(ICanvasView* view, const POINT& pixel) {
  // Starting from a copy keeps the column even if only the row is written.
  POINT shown = pixel;
  view->FlipRow(&shown, &pixel);
  return shown;
}

void ShowFreehandStatus(IHostServices* services, ICanvasView* view, bool named, bool dragging, bool selection,
                        String text, uint32_t paneId, const POINT* point) {
  if (!named) {
    services->ShowStatusText("");
  } else {
    // text is passed by value, so the hint never reaches the caller's string.
    if (!dragging && selection) AppendSelectionHint(services, text);
    services->ShowStatusText(text.c_str());
  }
  if (dragging && view && point) {
    const POINT shown = DisplayPoint(view, *point);
    String pane;
    pane.Format(LoadToolString(paneId).c_str(), static_cast<int>(shown.x), static_cast<int>(shown.y));
    services->SetStatusPaneText(pane.c_str());
  }
}
