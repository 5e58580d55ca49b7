// The server's side of the drawing plug-ins: their class objects.
#pragma once

#include "platform/com.h"

HRESULT GetDrawPluginClassObject(REFCLSID clsid, REFIID riid, void** ppv);
int DrawPluginsAlive();
