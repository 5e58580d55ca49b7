// The codecs AVISaveOptions offers and AVISaveVA writes, by the handler
// code that names them in the compression options.
#pragma once

#include "platform/video.h"

namespace platform {

constexpr DWORD kFullFramesHandler = mmioFOURCC('D', 'I', 'B', ' ');
constexpr DWORD kMjpgHandler = mmioFOURCC('M', 'J', 'P', 'G');
// Only for 8-bit video.
constexpr DWORD kRle8Handler = mmioFOURCC('R', 'L', 'E', ' ');
// A quality above 10000 asks for the codec's default.
constexpr DWORD kDefaultQuality = 7500;

}  // namespace platform
