// Every interface of the plug-in contract, plug-in side and host side.
#pragma once

#include "pluginhost/contract/ICanvasView.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/IDocumentSource.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/contract/IHostServices.h"
#include "pluginhost/contract/IHostUI.h"
#include "pluginhost/contract/IPixelFilter.h"
#include "pluginhost/contract/IPlugin.h"
#include "pluginhost/contract/IProgressSink.h"
#include "pluginhost/contract/ISelection.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/contract/ITransition.h"
#include "pluginhost/contract/ITransitionHost.h"
