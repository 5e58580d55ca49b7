// Printer DCs: CreateDCA/CreateDCW and the document and page calls that
// fill the printer's pages and write them out.
#include "gdi/PrintJob.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gdi/DeviceContext.h"
#include "gdi/Surface.h"
#include "gdi/SurfacePng.h"
#include "platform/errors.h"
#include "platform/kernel.h"

namespace platform {

namespace {
// Environment variable that EndPage reads for the output folder; when unset or empty, pages are
// drawn but no file is written.
constexpr const char* kOutputFolderVariable = "CORV_PRINT_DIR";
// Ten inches are a whole number of millimetres, so the page size can be worked out in integers.
constexpr int kMillimetresPerTenInches = 254;

// Letters, digits, '-', '_' and '.' stay; a name cannot climb out of the
// folder or hide as a dot file.
std::string SafeName(const char* name) {
  std::string safe;
  for (const char* at = name != nullptr ? name : ""; *at != '\0'; ++at) {
    unsigned char c = static_cast<unsigned char>(*at);
    // A dot is kept once another character stands before it: ".a/b" becomes "_a_b". Bytes outside
    // ASCII turn into one '_' apiece.
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                (c == '.' && !safe.empty());
    safe += keep ? static_cast<char>(c) : '_';
  }
  return safe.empty() ? std::string("document") : safe;
}

// Serves both DEVMODEA and DEVMODEW. The orientation counts only if dmFields marks it as set;
// without a mode the page is portrait.
template <typename Mode>
bool IsLandscape(const Mode* mode) {
  return mode != nullptr && (mode->dmFields & DM_ORIENTATION) != 0 && mode->dmOrientation == DMORIENT_LANDSCAPE;
}

// The surface covers the printable area, not the whole sheet: 2400 by 3150 pixels in portrait. The
// job hangs on the context, which is how JobOf later finds it from the handle.
HDC CreatePrinterDc(bool landscape) {
  auto page = std::make_shared<Surface>(PrinterPage::Caps(HORZRES, landscape), PrinterPage::Caps(VERTRES, landscape));
  HDC dc = DeviceContext::CreateForSurface(page, POINT{0, 0}, Region(page->Bounds()));
  auto job = std::make_shared<PrintJob>();
  job->landscape = landscape;
  DeviceContext::Find(dc)->printer = job;
  return dc;
}

// The printer DC's job, or null with the last error set.
std::shared_ptr<PrintJob> JobOf(HDC dc, std::shared_ptr<DeviceContext>* context = nullptr) {
  auto found = DeviceContext::Find(dc);
  if (found == nullptr || found->printer == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (context != nullptr) *context = found;
  return found->printer;
}

int OutOfOrder() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return SP_ERROR;
}
}  // namespace

int PrinterPage::Caps(int index, bool landscape) {
  int width = landscape ? kHeight : kWidth, height = landscape ? kWidth : kHeight;
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZRES: return width;
    case VERTRES: return height;
    // Multiplying first keeps the precision, and the division truncates: 2400 * 254 / 3000 gives
    // 203 mm, and 3150 pixels give 266.
    case HORZSIZE: return width * kMillimetresPerTenInches / (kDpi * 10);
    case VERTSIZE: return height * kMillimetresPerTenInches / (kDpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    case PHYSICALWIDTH: return landscape ? kPhysicalHeight : kPhysicalWidth;
    case PHYSICALHEIGHT: return landscape ? kPhysicalWidth : kPhysicalHeight;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return kOffset;
    default: return -1;
  }
}

// Does nothing once EndDoc has closed the document, so the destructor leaves finished files in
// place. Otherwise the recorded pages are deleted and both state flags cleared, ready for a new
// StartDocA.
void PrintJob::Abandon() {
  if (!inDocument) return;
  for (const std::string& path : written) std::remove(path.c_str());
  written.clear();
  inDocument = false;
  inPage = false;
}

}  // namespace platform

using platform::PrintJob;

HDC CreateDCA(LPCSTR, LPCSTR device, LPCSTR, const DEVMODEA* mode) {
  if (device == nullptr || device[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::CreatePrinterDc(platform::IsLandscape(mode));
}

HDC CreateDCW(LPCWSTR, LPCWSTR device, LPCWSTR, const DEVMODEW* mode) {
  if (device == nullptr || device[0] == u'\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::CreatePrinterDc(platform::IsLandscape(mode));
}

int StartDocA(HDC dc, const DOCINFOA* info) {
  // Shared by the printer DCs and atomic, so that concurrent calls get different job numbers; the
  // first is 1.
  static std::atomic<int> lastJob{0};
  auto job = platform::JobOf(dc);
  if (job == nullptr) return SP_ERROR;
  // The size is checked before any other field is read; a second StartDocA inside an open document
  // is refused.
  if (info == nullptr || info->cbSize != static_cast<int>(sizeof(DOCINFOA)) || job->inDocument) {
    return platform::OutOfOrder();
  }
  job->inDocument = true;
  job->pages = 0;
  job->name = platform::SafeName(info->lpszDocName);
  job->written.clear();
  return ++lastJob;
}

int StartPage(HDC dc) {
  std::shared_ptr<platform::DeviceContext> context;
  auto job = platform::JobOf(dc, &context);
  if (job == nullptr) return SP_ERROR;
  if (!job->inDocument || job->inPage) return platform::OutOfOrder();
  platform::Surface* page = context->Target();
  // The same surface serves page after page, so it is painted white here or the last page's
  // drawing would show through.
  for (int y = 0; y < page->Height(); ++y) {
    uint32_t* row = page->Row(y);
    std::fill(row, row + page->Width(), platform::PixelFromColor(RGB(255, 255, 255)));
  }
  job->inPage = true;
  ++job->pages;
  return 1;
}

int EndPage(HDC dc) {
  std::shared_ptr<platform::DeviceContext> context;
  auto job = platform::JobOf(dc, &context);
  if (job == nullptr) return SP_ERROR;
  if (!job->inPage) return platform::OutOfOrder();
  // Closed before saving: if the save fails, the page is closed but the document still open, and
  // the caller can go on to AbortDoc.
  job->inPage = false;
  const char* folder = std::getenv(platform::kOutputFolderVariable);
  if (folder == nullptr || folder[0] == '\0') return 1;
  // StartPage has already raised pages, so the first file of "report" is report-1.png.
  std::string path = std::string(folder) + "/" + job->name + "-" + std::to_string(job->pages) + ".png";
  DWORD error = platform::SaveSurfacePng(*context->Target(), path.c_str());
  if (error != 0) {
    SetLastError(error);
    return SP_ERROR;
  }
  job->written.push_back(path);
  return 1;
}

int EndDoc(HDC dc) {
  auto job = platform::JobOf(dc);
  if (job == nullptr) return SP_ERROR;
  if (!job->inDocument) return platform::OutOfOrder();
  // A page left open is ended with the document.
  if (job->inPage && EndPage(dc) == SP_ERROR) {
    job->Abandon();
    return SP_ERROR;
  }
  // From here Abandon returns at once, so the written pages outlive the DC.
  job->inDocument = false;
  job->written.clear();
  return 1;
}

int AbortDoc(HDC dc) {
  auto job = platform::JobOf(dc);
  if (job == nullptr) return SP_ERROR;
  if (!job->inDocument) return platform::OutOfOrder();
  job->Abandon();
  return 1;
}
