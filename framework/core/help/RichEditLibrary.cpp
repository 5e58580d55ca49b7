/*
 * Loads and frees RichEd20.dll, which registers its window classes when loaded.
 */
#include "framework/core/help/RichEditLibrary.h"

HMODULE LoadRichEdit() { return LoadLibraryA("RichEd20.dll"); }

void FreeRichEdit(HMODULE module) {
  if (module) FreeLibrary(module);
}
