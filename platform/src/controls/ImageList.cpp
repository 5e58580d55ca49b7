/*
 * Stores images as cells of two bitmap strips and draws them by combining the two. Add and
 * AddMasked meet in AddStrip, which grows the strips through Reserve and MakeStrips, writes the
 * new cells and only then raises the count. Remove closes the gap by moving later cells left, and
 * Draw picks a cell by multiplying its index by the width. The public methods that read or change
 * the strips or the count hold the mutex; the private helpers take no lock of their own, apart
 * from AddStrip.
 */
#include "controls/ImageList.h"

#include <algorithm>

namespace platform {
namespace {

constexpr UINT kColorFlags = 0x00FE;
// Upper bound for one strip, 67,108,864 pixels: room for 262,144 images of 16 by 16.
constexpr int64_t kMaxStripPixels = int64_t(1) << 26;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Compares the colour bits as one value, since the depths are not independent flags: ILC_COLOR8
// and ILC_COLOR16 together read as ILC_COLOR24.
bool KnownColorFlag(UINT color) {
  switch (color) {
    case ILC_COLOR:
    case ILC_COLOR4:
    case ILC_COLOR8:
    case ILC_COLOR16:
    case ILC_COLOR24:
    case ILC_COLOR32:
    case ILC_COLORDDB:
      return true;
    default:
      return false;
  }
}

// Sets a DC's text and background colours for a monochrome blit and puts
// them back after it.
class MonoColors {
 public:
  // SetTextColor and SetBkColor return the colour they replace, so the members hold the old
  // colours for the destructor.
  MonoColors(HDC dc, COLORREF text, COLORREF background)
      : dc_(dc), text_(SetTextColor(dc, text)), background_(SetBkColor(dc, background)) {}
  ~MonoColors() {
    SetTextColor(dc_, text_);
    SetBkColor(dc_, background_);
  }
  MonoColors(const MonoColors&) = delete;
  MonoColors& operator=(const MonoColors&) = delete;

 private:
  HDC dc_;
  COLORREF text_;
  COLORREF background_;
};

// A bitmap selected into a DC of its own for the length of one copy.
class SelectedBitmap {
 public:
  explicit SelectedBitmap(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_) previous_ = SelectObject(dc_, bitmap);
  }
  // The old bitmap goes back first, because GDI does not delete a bitmap while a DC holds it.
  ~SelectedBitmap() {
    if (previous_) SelectObject(dc_, previous_);
    if (dc_) DeleteDC(dc_);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;

  // SelectObject fails, for one, on a bitmap already selected into another DC, so callers check
  // this before copying.
  bool Ok() const { return static_cast<bool>(previous_); }
  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

ImageList::ImageList(int cx, int cy, UINT flags, int grow)
    : cx_(cx),
      cy_(cy),
      flags_(flags),
      grow_(std::max(grow, 1)),
      imageDc_(CreateCompatibleDC(nullptr)),
      maskDc_(CreateCompatibleDC(nullptr)) {}

// The constructor cannot report failure, so its DCs are checked here. Returning null drops the
// half-made list, and the destructor frees what was made.
std::shared_ptr<ImageList> ImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0 || (flags & ~(ILC_MASK | kColorFlags)) != 0 ||
      !KnownColorFlag(flags & kColorFlags)) {
    return nullptr;
  }
  std::shared_ptr<ImageList> list(new ImageList(cx, cy, flags, grow));
  if (!list->imageDc_ || !list->maskDc_ || !list->MakeStrips(initial)) return nullptr;
  return list;
}

ImageList::~ImageList() {
  if (firstImageBitmap_) SelectObject(imageDc_, firstImageBitmap_);
  if (firstMaskBitmap_) SelectObject(maskDc_, firstMaskBitmap_);
  DeleteObject(image_);
  DeleteObject(mask_);
  DeleteDC(imageDc_);
  DeleteDC(maskDc_);
}

// Builds and fills new strips before letting go of the old ones, so a failure leaves the list as
// it was.
bool ImageList::MakeStrips(int capacity) {
  // A list made for no images still has a strip to select.
  int64_t width = int64_t(cx_) * std::max(capacity, 1);
  if (width * cy_ > kMaxStripPixels) return false;
  // The colour strip has 32 bits per pixel whatever depth the flags ask for.
  HBITMAP image = CreateBitmap(static_cast<int>(width), cy_, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(static_cast<int>(width), cy_, 1, 1, nullptr);
  if (!image || !mask) {
    DeleteObject(image);
    DeleteObject(mask);
    return false;
  }
  // The list's DCs still hold the old strips, so the new ones are filled through temporary DCs.
  // The block must end before the selects below, as a bitmap can be in only one DC at a time.
  if (count_ > 0) {
    SelectedBitmap imageCopy(image);
    SelectedBitmap maskCopy(mask);
    if (!imageCopy.Ok() || !maskCopy.Ok()) {
      DeleteObject(image);
      DeleteObject(mask);
      return false;
    }
    BitBlt(imageCopy.Dc(), 0, 0, count_ * cx_, cy_, imageDc_, 0, 0, SRCCOPY);
    BitBlt(maskCopy.Dc(), 0, 0, count_ * cx_, cy_, maskDc_, 0, 0, SRCCOPY);
  }
  HGDIOBJ previousImage = SelectObject(imageDc_, image);
  HGDIOBJ previousMask = SelectObject(maskDc_, mask);
  // Only the first call gets the DC's original bitmap back. Later calls get the old strip, which
  // is deleted just below and must not be remembered.
  if (!firstImageBitmap_) firstImageBitmap_ = previousImage;
  if (!firstMaskBitmap_) firstMaskBitmap_ = previousMask;
  DeleteObject(image_);
  DeleteObject(mask_);
  image_ = image;
  mask_ = mask;
  capacity_ = capacity;
  return true;
}

// Grows by at least grow_ images: from capacity 4 with grow_ 4, a need of 5 gives 8 and a need of
// 20 gives 20.
bool ImageList::Reserve(int count) {
  if (count <= capacity_) return true;
  return MakeStrips(std::max(capacity_ + grow_, count));
}

int ImageList::Add(HBITMAP image, HBITMAP mask) {
  return AddStrip(image, mask ? MaskSource::Bitmap : MaskSource::None, mask, 0);
}

int ImageList::AddMasked(HBITMAP image, COLORREF maskColor) {
  return AddStrip(image, MaskSource::Color, nullptr, maskColor);
}

// Cuts the bitmap into as many whole images as its width holds and returns the index of the first:
// 50 pixels at cx_ 16 make 3 images, and the last 2 columns are dropped.
int ImageList::AddStrip(HBITMAP image, MaskSource maskSource, HBITMAP mask, COLORREF maskColor) {
  std::lock_guard<std::mutex> lock(mutex_);
  BITMAP info{};
  if (GetObjectType(image) != OBJ_BITMAP || GetObjectA(image, sizeof info, &info) == 0) return -1;
  if (maskSource == MaskSource::Bitmap && GetObjectType(mask) != OBJ_BITMAP) return -1;
  int images = info.bmWidth / cx_;
  // The room left is compared before adding, so the sum cannot overflow.
  if (images <= 0 || images > INT32_MAX - count_ || !Reserve(count_ + images)) return -1;
  SelectedBitmap source(image);
  if (!source.Ok()) return -1;

  int x = count_ * cx_;
  int width = images * cx_;
  int height = std::min<int>(info.bmHeight, cy_);
  // Clears the cells first, since a bitmap lower than cy_ leaves rows unwritten and the strip may
  // hold pixels of removed images.
  PatBlt(imageDc_, x, 0, width, cy_, BLACKNESS);
  BitBlt(imageDc_, x, 0, width, height, source.Dc(), 0, 0, SRCCOPY);
  // Rows the bitmap does not reach are transparent in a masked list.
  RECT cells{x, 0, x + width, cy_};
  FillRect(maskDc_, &cells, HBRUSH(GetStockObject(Masked() ? WHITE_BRUSH : BLACK_BRUSH).raw()));
  if (Masked()) {
    if (maskSource == MaskSource::Color) {
      // Turning colour into monochrome, the source's background colour becomes white.
      COLORREF previous = SetBkColor(source.Dc(), maskColor);
      BitBlt(maskDc_, x, 0, width, height, source.Dc(), 0, 0, SRCCOPY);
      SetBkColor(source.Dc(), previous);
    } else if (maskSource == MaskSource::Bitmap) {
      SelectedBitmap maskSourceDc(mask);
      if (!maskSourceDc.Ok()) return -1;
      BitBlt(maskDc_, x, 0, width, height, maskSourceDc.Dc(), 0, 0, SRCCOPY);
    } else {
      PatBlt(maskDc_, x, 0, width, height, BLACKNESS);
    }
    // In a mono to colour blit 0 bits take the text colour and 1 bits the background. White for
    // opaque keeps those pixels, and black clears the transparent ones for the OR in Draw.
    MonoColors colors(imageDc_, kWhite, kBlack);
    BitBlt(imageDc_, x, 0, width, cy_, maskDc_, x, 0, SRCAND);
  }
  int first = count_;
  count_ += images;
  return first;
}

// Index -1 empties the list but keeps the strips for reuse. Otherwise later images move down one:
// removing 1 of 4 turns 2 and 3 into 1 and 2.
bool ImageList::Remove(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index == -1) {
    count_ = 0;
    return true;
  }
  if (index < 0 || index >= count_) return false;
  int after = count_ - index - 1;
  if (after > 0) {
    BitBlt(imageDc_, index * cx_, 0, after * cx_, cy_, imageDc_, (index + 1) * cx_, 0, SRCCOPY);
    BitBlt(maskDc_, index * cx_, 0, after * cx_, cy_, maskDc_, (index + 1) * cx_, 0, SRCCOPY);
  }
  --count_;
  return true;
}

int ImageList::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

// The copy has its own strips, and nobody else can reach it yet, so only this list is locked.
std::shared_ptr<ImageList> ImageList::Copy(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || index >= count_) return nullptr;
  auto copy = Create(cx_, cy_, flags_, 1, 1);
  if (copy == nullptr) return nullptr;
  BitBlt(copy->imageDc_, 0, 0, cx_, cy_, imageDc_, index * cx_, 0, SRCCOPY);
  BitBlt(copy->maskDc_, 0, 0, cx_, cy_, maskDc_, index * cx_, 0, SRCCOPY);
  copy->count_ = 1;
  return copy;
}

bool ImageList::Draw(const IMAGELISTDRAWPARAMS& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  if ((params.fStyle & ~(ILD_TRANSPARENT | ILD_MASK | ILD_ROP)) != 0) return false;
  if (params.i < 0 || params.i >= count_ || params.xBitmap < 0 || params.yBitmap < 0 || params.cx < 0 ||
      params.cy < 0 || GetObjectType(HGDIOBJ(params.hdcDst.raw())) == 0) {
    return false;
  }
  // A zero size means the whole image, less the offset: with cx_ 16 and xBitmap 4 the width is 12.
  int width = std::min(params.cx == 0 ? cx_ : params.cx, cx_ - params.xBitmap);
  int height = std::min(params.cy == 0 ? cy_ : params.cy, cy_ - params.yBitmap);
  if (width <= 0 || height <= 0) return true;
  HDC target = params.hdcDst;
  int sourceX = params.i * cx_ + params.xBitmap;
  int sourceY = params.yBitmap;
  DWORD rop = (params.fStyle & ILD_ROP) != 0 ? params.dwRop : SRCCOPY;

  if ((params.fStyle & ILD_MASK) != 0) {
    MonoColors colors(target, kBlack, kWhite);
    return BitBlt(target, params.x, params.y, width, height, maskDc_, sourceX, sourceY, rop) != FALSE;
  }
  // Copies the cell as stored, so pixels under transparent mask bits take part as black.
  if ((params.fStyle & ILD_ROP) != 0 || !Masked()) {
    return BitBlt(target, params.x, params.y, width, height, imageDc_, sourceX, sourceY, rop) != FALSE;
  }
  // The list's own background is none, so only a colour given here fills.
  COLORREF background = params.rgbBk == CLR_DEFAULT ? CLR_NONE : params.rgbBk;
  // The fill must come before the mask step, which lets it show through the transparent pixels.
  if ((params.fStyle & ILD_TRANSPARENT) == 0 && background != CLR_NONE) {
    HBRUSH brush = CreateSolidBrush(background);
    RECT cell{params.x, params.y, params.x + width, params.y + height};
    FillRect(target, &cell, brush);
    DeleteObject(brush);
  }
  {
    // Transparent pixels are ANDed with white and stay; opaque ones are ANDed with black and are
    // cleared for the image. The block restores the target's colours before the last blit.
    MonoColors colors(target, kBlack, kWhite);
    if (!BitBlt(target, params.x, params.y, width, height, maskDc_, sourceX, sourceY, SRCAND)) return false;
  }
  return BitBlt(target, params.x, params.y, width, height, imageDc_, sourceX, sourceY, SRCPAINT) != FALSE;
}

}  // namespace platform
