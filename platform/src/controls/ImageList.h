// An image list: equal-sized images side by side in one colour strip and a
// monochrome mask strip (white where an image is transparent), each selected
// into its own memory DC. Pixels under a transparent mask bit are kept black,
// so a masked draw is the mask ANDed in and the image ORed over it.
#pragma once

#include <memory>
#include <mutex>

#include "core/HandleTable.h"
#include "platform/controls.h"

namespace platform {

class ImageList : public PlatformObject {
 public:
  // Null on bad sizes, flags or counts, or when GDI cannot make the strips.
  static std::shared_ptr<ImageList> Create(int cx, int cy, UINT flags, int initial, int grow);
  ~ImageList() override;

  // -1 when the bitmap holds no whole image or the list cannot grow.
  int Add(HBITMAP image, HBITMAP mask);
  int AddMasked(HBITMAP image, COLORREF maskColor);
  bool Remove(int index);
  int Count();
  SIZE ImageSize() const { return SIZE{cx_, cy_}; }
  bool Draw(const IMAGELISTDRAWPARAMS& params);
  // One image as a list of its own; null for a bad index.
  std::shared_ptr<ImageList> Copy(int index);

  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

 private:
  enum class MaskSource { None, Bitmap, Color };

  ImageList(int cx, int cy, UINT flags, int grow);
  bool MakeStrips(int capacity);
  bool Reserve(int count);
  int AddStrip(HBITMAP image, MaskSource maskSource, HBITMAP mask, COLORREF maskColor);
  bool Masked() const { return (flags_ & ILC_MASK) != 0; }

  std::mutex mutex_;
  int cx_;
  int cy_;
  UINT flags_;
  int grow_;
  int count_ = 0;
  int capacity_ = 0;
  HDC imageDc_;
  HDC maskDc_;
  HBITMAP image_;
  HBITMAP mask_;
  HGDIOBJ firstImageBitmap_;
  HGDIOBJ firstMaskBitmap_;
};

}  // namespace platform
