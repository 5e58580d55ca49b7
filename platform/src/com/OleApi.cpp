/*
 * Passes OLE start-up and shutdown straight on to the COM runtime.
 */
#include "platform/ole.h"

HRESULT OleInitialize(LPVOID reserved) { return CoInitialize(reserved); }

void OleUninitialize() { CoUninitialize(); }
