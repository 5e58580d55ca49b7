// The GIF export's settings page (template 104): format, interlacing,
// looping with its play count, and Netscape compatibility. What may be
// chosen follows the document kind: an animation is always GIF 89a, a still
// image has no looping.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

enum GifPageControl : int {
  kGif87aButton = 1002,
  kGif89aButton = 1003,
  kGifPlainButton = 1004,
  kGifInterlacedButton = 1005,
  kGifLoopForeverButton = 1006,
  kGifPlayButton = 1007,
  kGifPlaysField = 1195,
  kGifTimesLabel = 1196,
  kGifNetscapeBox = 1197,
  kGifLoopingGroup = 1214,
};

// Null when it cannot be allocated.
PluginPage* MakeGifExportPage(IHostUI* site);
