/*
 * Runs the properties sheet over the main window with a context captured from the active document
 * and its image window, and does nothing when either is absent.
 */
#include "app/dialogs/document/PropertiesCommand.h"

#include "app/dialogs/document/DocPropertiesSheet.h"
#include "app/frame/AnimFrame.h"

void OnImageProperties(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  auto* window = dynamic_cast<ImageWin*>(frame.GetActiveChild());
  if (document == nullptr || window == nullptr) return;
  const DocViewContext context = CaptureContext(*document, *window);
  PropertySources sources{&frame.Catalog(), frame.Processor(), &frame.Settings()};
  DocPropertiesSheet sheet(context, sources);
  sheet.Run(frame.GetHandle());
}
