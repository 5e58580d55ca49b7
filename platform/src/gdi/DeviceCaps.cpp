/*
 * Answers capability queries for a device context, mostly from a fixed description of a 32-bit
 * screen. The screen size is kept in two atomics, which SetScreenSize replaces and GetDeviceCaps
 * reads afresh for each query. A printer DC consults its page first and falls through to the
 * screen's values.
 */
#include "gdi/DeviceCaps.h"

#include <atomic>

#include "gdi/DeviceContext.h"
#include "gdi/PrintJob.h"

namespace platform {

namespace {

constexpr int kDefaultScreenWidth = 1280;
constexpr int kDefaultScreenHeight = 800;
constexpr int kLogicalDpi = 96;

std::atomic<int> screenWidth{kDefaultScreenWidth};
std::atomic<int> screenHeight{kDefaultScreenHeight};

}  // namespace

void SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
}

}  // namespace platform

using namespace platform;

int GetDeviceCaps(HDC dc, int index) {
  auto found = DeviceContext::Find(dc);
  if (found == nullptr) return 0;
  if (found->printer != nullptr) {
    int answer = PrinterPage::Caps(index, found->printer->landscape);
    // A negative answer means the page has no value for this index; zero is a real answer and is
    // returned.
    if (answer >= 0) return answer;
  }
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return screenWidth;
    case VERTRES: return screenHeight;
    // Millimetres of the screen at the logical resolution.
    case HORZSIZE: return screenWidth * 254 / (kLogicalDpi * 10);
    // 800 rows give 800 * 254 / 960 = 211 mm, rounded down.
    case VERTSIZE: return screenHeight * 254 / (kLogicalDpi * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return kLogicalDpi;
    default: return 0;
  }
}
