/*
 * Shows a 16-pixel masked image, a bitmap or the face colour, in that order of preference. Style
 * bits decide in WindowProc what is erased and painted, while g_showsImage, set by RegisterClass
 * and shared by the module's controls, switches image painting and the double click notice.
 * SetImage and SetBitmap store their value and invalidate an existing window, so they also work
 * before Create. The control owns its image list but not the bitmap.
 */
#include "framework/controls/small/StaticImageCtl.h"

#include <utility>

#include "framework/controls/fields/ParentNotify.h"
#include "framework/core/windows/WindowClass.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/notify.h"

namespace {
constexpr const char* kClassName = "Pavix.Tools.Static";
constexpr UINT kArrowCursor = 32512;
constexpr int kImageSide = 16;
// Whether this module's copy paints the image and tells of double clicks.
BOOL g_showsImage = FALSE;
}  // namespace

Status StaticImageCtl::RegisterClass(BOOL showsImage) {
  g_showsImage = showsImage;
  // Windows sends WM_LBUTTONDBLCLK only to classes with CS_DBLCLKS; without it the double click
  // notice would never come.
  return RegisterWindowClass(kClassName, CS_DBLCLKS, COLOR_3DFACE, 0, kArrowCursor, 0, &Window::CommonWndProc);
}

Status StaticImageCtl::UnregisterClass() { return UnregisterWindowClass(kClassName); }

StaticImageCtl::~StaticImageCtl() {
  // The window goes first, so none is left that could draw from the image list destroyed below.
  Destroy();
  if (m_images) {
    ImageList_Destroy(m_images);
  }
}

Status StaticImageCtl::Create(const char* text, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                              HWND parent, UINT controlId) {
  return Window::Create(kClassName, text, style, exStyle, x, y, width, height, parent, nullptr, controlId);
}

Status StaticImageCtl::SetImage(HBITMAP bitmap, BOOL useMask, COLORREF maskColor) {
  if (m_images) {
    // The member is cleared along with the old list, so a failure below leaves it null and nothing
    // is destroyed twice.
    ImageList_Destroy(std::exchange(m_images, HIMAGELIST()));
  }
  if (bitmap) {
    m_images = ImageList_Create(kImageSide, kImageSide, ILC_MASK, 1, 1);
    if (!m_images) {
      return kStatusFailed;
    }
    // With useMask off the mask colour is 0, which is black, so black pixels become transparent.
    ImageList_AddMasked(m_images, bitmap, useMask ? maskColor : 0);
  }
  if (GetHandle()) {
    InvalidateRect(GetHandle(), nullptr, TRUE);
  }
  return 0;
}

void StaticImageCtl::SetBitmap(HBITMAP bitmap) {
  m_bitmap = bitmap;
  if (GetHandle()) {
    InvalidateRect(GetHandle(), nullptr, TRUE);
  }
}

void StaticImageCtl::PaintImage(HWND window) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  if (m_images) {
    // In a client width of 40 the image starts at (40 - 16) / 2 = 12. The area around it is not
    // painted here and depends on the background erase.
    ImageList_Draw(m_images, 0, dc, (client.right - kImageSide) / 2, (client.bottom - kImageSide) / 2, ILD_NORMAL);
  } else if (m_bitmap) {
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, m_bitmap);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  } else {
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  }
  EndPaint(window, &paint);
}

LRESULT StaticImageCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  switch (message) {
    case WM_ERASEBKGND:
      if (style & kNoErase) {
        return 1;
      }
      break;
    case WM_PAINT:
      if (style & kPaintNothing) {
        PAINTSTRUCT paint{};
        // The pair is needed even with nothing to draw: it validates the update region, and
        // without it WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
      }
      if (g_showsImage && (style & kPaintImage)) {
        PaintImage(window);
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (g_showsImage) {
        NotifyParentOf(window, kDoubleClicked);
        return 0;
      }
      break;
    default:
      break;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
