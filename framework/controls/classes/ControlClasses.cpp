/*
 * Registers the window classes of three controls as one unit, stopping at the first failure and
 * answering its status.
 */
#include "framework/controls/classes/ControlClasses.h"

#include "framework/controls/lists/GridCtl.h"
#include "framework/controls/small/PrintPreview.h"
#include "framework/controls/small/StaticImageCtl.h"

Status RegisterControlClasses(BOOL showsStaticImage) {
  Status status = StaticImageCtl::RegisterClass(showsStaticImage);
  if (status == 0) {
    status = GridCtl::RegisterClass();
  }
  if (status == 0) {
    status = PrintPreview::RegisterClass();
  }
  if (status != 0) {
    // None stays registered when one fails, so a retry starts clean.
    UnregisterControlClasses();
  }
  return status;
}

// Also runs after a failed registration, when some of these classes were never registered.
void UnregisterControlClasses() {
  PrintPreview::UnregisterClass();
  GridCtl::UnregisterClass();
  StaticImageCtl::UnregisterClass();
}
