// OLE initialisation: the same as CoInitialize and CoUninitialize here.
#pragma once

#include "platform/com.h"

HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
