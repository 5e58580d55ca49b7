/*
 * Turns a document's frames into a GIF89a stream in memory. WriteGifAnimation fetches every
 * frame's palette and indices and reorders the palettes by use, then hands them all to Animation.
 * Run codes each frame against the canvases that the possible disposals of the frame before would
 * leave, and keeps the shortest result. A frame's disposal is thus known only once its successor
 * is coded, so output lags one frame behind in pending. The canvases hold 32-bit colours with
 * alpha in the top byte, not indices, since palettes may differ between frames.
 */
#include "plugins/server/filters/GifAnimationWriter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint32_t kDoNotDispose = 1;
constexpr uint32_t kRestoreBackground = 2;
constexpr uint32_t kRestorePrevious = 3;
// GIF delays count hundredths of a second, so 40,000,000 ns becomes 4.
constexpr int64_t kNsPerHundredth = 10'000'000;

struct Rect {
  // The default of one pixel at the origin serves a frame that changes nothing, which still needs
  // an image to carry its delay.
  uint32_t left = 0, top = 0, width = 1, height = 1;
};

struct FrameData {
  GifPalette palette;
  std::vector<uint8_t> indices;
  uint32_t delay = 0;
};

// The candidate kept for a frame: its rectangle and coded image data.
struct Coded {
  Rect rect;
  std::vector<uint8_t> data;
};

class Animation {
 public:
  Animation(const ImageInfo& info, const GifAnimationOptions& options, std::vector<FrameData>& frames)
      : info_(info), options_(options), frames_(frames), pixels_(size_t{info.width} * info.height) {}

  HRESULT Run(IDocumentSource* source, std::vector<uint8_t>& out);

 private:
  // An index at or past the palette's count reads as entry 0; OrderByUse keeps to this when it
  // moves entries.
  uint32_t Color(const FrameData& frame, size_t at) const {
    const uint8_t index = frame.indices[at];
    return index < frame.palette.count ? frame.palette.entries[index] : frame.palette.entries[0];
  }
  bool Choose(uint32_t frame, const std::vector<uint32_t>& canvas, Coded& coded) const;
  void Draw(uint32_t frame, const Rect& rect);
  void BackgroundAfter(const Rect& rect);
  void PutFrame(std::vector<uint8_t>& out, uint32_t frame, uint32_t disposal, const Coded& coded) const;

  const ImageInfo& info_;
  const GifAnimationOptions& options_;
  std::vector<FrameData>& frames_;
  size_t pixels_;
  uint32_t background_ = 0;
  // For each pixel, one more than the number of the last frame that is transparent there, 0 for
  // none; empty for a still.
  std::vector<uint32_t> transparentUntil_;
  // Between frames, display_ is the picture with the newest frame drawn, previous_ the picture
  // just before it, and backdrop_ is display_ with the newest frame's rectangle cleared.
  std::vector<uint32_t> display_, previous_, backdrop_;
};

// Codes one frame as it would be stored over the given canvas. False means that this canvas cannot
// lead to the frame or that the coding failed; Run then tries another disposal.
bool Animation::Choose(uint32_t frame, const std::vector<uint32_t>& canvas, Coded& coded) const {
  const FrameData& data = frames_[frame];
  const uint32_t w = info_.width;
  uint32_t left = w, top = info_.height, right = 0, bottom = 0;
  bool any = false;
  for (size_t at = 0; at < pixels_; ++at) {
    // A pixel that turns transparent in a later frame must lie inside this rectangle even if
    // unchanged, since only disposing of a rectangle can clear it. If frame 4 is the last
    // transparent one, the value is 5: frames 0 to 3 include the pixel, frame 4 need not.
    const bool later = !transparentUntil_.empty() && transparentUntil_[at] > frame + 1;
    if (Color(data, at) == canvas[at] && !later) continue;
    const auto x = static_cast<uint32_t>(at % w), y = static_cast<uint32_t>(at / w);
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    any = true;
  }
  Rect rect;
  if (any) rect = {left, top, right - left + 1, bottom - top + 1};
  // A pixel the canvas already shows is transparent, or keeps its own index
  // where that continues a coded string.
  std::vector<uint8_t> rows(size_t{rect.width} * rect.height), own(rows.size());
  for (uint32_t y = 0; y < rect.height; ++y) {
    for (uint32_t x = 0; x < rect.width; ++x) {
      const size_t at = size_t{rect.top + y} * w + rect.left + x;
      const uint32_t color = Color(data, at);
      // A transparent pixel cannot clear what the canvas already shows.
      if ((color >> 24) == 0 && (canvas[at] >> 24) != 0) return false;
      uint8_t index = data.indices[at];
      own[size_t{y} * rect.width + x] = index;
      if (data.palette.transparent >= 0 && color == canvas[at]) index = static_cast<uint8_t>(data.palette.transparent);
      rows[size_t{y} * rect.width + x] = index;
    }
  }
  coded.rect = rect;
  coded.data.clear();
  // Codes start one bit wider than the largest index shown, not the table's;
  // an own index too wide for them stays transparent.
  const uint8_t largest = *std::max_element(rows.begin(), rows.end());
  // Every index in rows has to fit the chosen width. If that is 3 bits, an own index of 9 leaves 1
  // after the shift and is replaced by the value in rows.
  const uint32_t bits = std::min(data.palette.bits, GifBitsForColors(uint32_t{largest} + 1));
  for (size_t n = 0; n < own.size(); ++n) {
    if (own[n] >> bits != 0) own[n] = rows[n];
  }
  return SUCCEEDED(GifPutImageData(coded.data, rows.data(), rect.width, rect.height, bits, options_.interlaced,
                                   own.data()));
}

// Applies a stored frame to display_ as a viewer would: transparent pixels leave what lies
// beneath.
void Animation::Draw(uint32_t frame, const Rect& rect) {
  const FrameData& data = frames_[frame];
  for (uint32_t y = rect.top; y < rect.top + rect.height; ++y) {
    for (uint32_t x = rect.left; x < rect.left + rect.width; ++x) {
      const size_t at = size_t{y} * info_.width + x;
      const uint32_t color = Color(data, at);
      if ((color >> 24) != 0) display_[at] = color;
    }
  }
}

// Has to follow Draw, because it starts from the display with the frame already on it.
void Animation::BackgroundAfter(const Rect& rect) {
  backdrop_ = display_;
  for (uint32_t y = rect.top; y < rect.top + rect.height; ++y) {
    std::fill_n(backdrop_.begin() + static_cast<ptrdiff_t>(size_t{y} * info_.width + rect.left), rect.width,
                background_);
  }
}

void Animation::PutFrame(std::vector<uint8_t>& out, uint32_t frame, uint32_t disposal, const Coded& coded) const {
  const GifPalette& palette = frames_[frame].palette;
  static constexpr uint8_t kControlIntro[] = {0x21, 0xF9, 4};
  GifPutBytes(out, kControlIntro, sizeof(kControlIntro));
  // The disposal sits above the transparency flag: restore-to-background with a transparent entry
  // gives 2 << 2 | 1 = 9.
  out.push_back(static_cast<uint8_t>(disposal << 2 | (palette.transparent >= 0 ? 1 : 0)));
  GifPut16(out, frames_[frame].delay);
  out.push_back(static_cast<uint8_t>(std::max(palette.transparent, 0)));
  out.push_back(0);
  GifPutImageDescriptor(out, coded.rect.left, coded.rect.top, coded.rect.width, coded.rect.height,
                        options_.interlaced, options_.palettePerFrame ? &palette : nullptr);
  GifPutBytes(out, coded.data.data(), coded.data.size());
}

HRESULT Animation::Run(IDocumentSource* source, std::vector<uint8_t>& out) {
  const uint32_t count = static_cast<uint32_t>(frames_.size());
  const bool animated = (info_.flags & kImageIsAnimation) != 0;
  const GifPalette& first = frames_[0].palette;
  background_ = first.transparent >= 0 ? first.entries[first.transparent] : first.entries[0];
  // Without alpha the background differs from every opaque colour, so an opaque pixel of that
  // colour is stored instead of being left to the viewer's background.
  if (options_.netscape) background_ &= 0x00FFFFFFu;
  GifPutScreen(out, "GIF89a", info_.width, info_.height, first.bits, !options_.palettePerFrame);
  if (!options_.palettePerFrame) GifPutColorTable(out, first);
  if (animated) {
    if (options_.loopForever || options_.plays != 1) {
      static constexpr uint8_t kLooping[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1};
      GifPutBytes(out, kLooping, sizeof(kLooping));
      // The block holds the repeats after the first showing, 0 meaning without end: 3 plays are
      // stored as 2, and a single play gets no block.
      GifPut16(out, options_.loopForever ? 0 : options_.plays - 1);
      out.push_back(0);
    }
    transparentUntil_.assign(pixels_, 0);
    for (uint32_t frame = 0; frame < count; ++frame) {
      const FrameData& data = frames_[frame];
      if (data.palette.transparent < 0) continue;
      for (size_t at = 0; at < pixels_; ++at) {
        if (data.indices[at] == data.palette.transparent) transparentUntil_[at] = frame + 1;
      }
    }
  }
  display_.assign(pixels_, background_);
  backdrop_.assign(pixels_, background_);
  previous_ = display_;
  Coded pending;
  // The first frame is cropped as well, against a canvas of plain background.
  if (!Choose(0, backdrop_, pending)) return E_FAIL;
  Draw(0, pending.rect);
  BackgroundAfter(pending.rect);
  // Restore-to-previous becomes a candidate once some frame has been left in place, and in
  // Netscape mode not at all.
  bool allowPrevious = false;
  uint32_t disposal = kRestoreBackground;
  for (uint32_t frame = 1; frame < count; ++frame) {
    Coded best, candidate;
    bool found = false;
    // On equal size the earlier method in this list wins, because the comparison below is strict.
    for (const uint32_t method : {kRestorePrevious, kDoNotDispose, kRestoreBackground}) {
      if (method == kRestorePrevious && !allowPrevious) continue;
      const std::vector<uint32_t>& canvas =
          method == kRestorePrevious ? previous_ : method == kDoNotDispose ? display_ : backdrop_;
      if (!Choose(frame, canvas, candidate)) continue;
      if (!found || candidate.data.size() < best.data.size()) {
        std::swap(best, candidate);
        disposal = method;
        found = true;
      }
    }
    if (!found) return E_FAIL;
    // The chosen method belongs to the frame before, so that frame can be written only now.
    PutFrame(out, frame - 1, disposal, pending);
    // What a viewer shows once the frame before is disposed of, and what
    // restore-to-previous of this frame brings back.
    if (disposal == kRestoreBackground) display_ = backdrop_;
    if (disposal == kRestorePrevious) display_ = previous_;
    if (disposal == kDoNotDispose) allowPrevious = !options_.netscape;
    // Taken after the disposal and before Draw, so that it lacks the frame being added; taken
    // later, it would give restore-to-previous nothing to undo.
    previous_ = display_;
    pending = std::move(best);
    Draw(frame, pending.rect);
    BackgroundAfter(pending.rect);
    if (FAILED(source->Progress(static_cast<float>(frame) / count))) return E_FAIL;
  }
  // No frame follows the last one to decide its disposal, so it repeats the method chosen last.
  PutFrame(out, count - 1, count == 1 ? kRestoreBackground : disposal, pending);
  out.push_back(0x3B);
  return SUCCEEDED(source->Progress(1.0f)) ? S_OK : E_FAIL;
}

// How often each entry of a frame's palette is drawn where the picture
// changes: every pixel of the first frame, then those whose colour differs
// from the frame before.
void CountChangedUses(const std::vector<FrameData>& frames, size_t frame, size_t pixels, uint32_t (&uses)[256]) {
  const FrameData& data = frames[frame];
  auto color = [](const FrameData& of, size_t at) {
    const uint8_t index = of.indices[at];
    return index < of.palette.count ? of.palette.entries[index] : of.palette.entries[0];
  };
  for (size_t at = 0; at < pixels; ++at) {
    if (frame == 0 || color(data, at) != color(frames[frame - 1], at)) ++uses[data.indices[at]];
  }
}

// Reorders the palette shared by frames [first, end): the transparent entry
// (or, without one, entry 0, the background) first, the rest by use, so
// that frames drawing few colours use only low indices.
void OrderByUse(std::vector<FrameData>& frames, size_t first, size_t end, size_t pixels) {
  const GifPalette& palette = frames[first].palette;
  const uint32_t count = std::min<uint32_t>(palette.count, 256);
  if (count < 2) return;
  uint32_t uses[256] = {};
  for (size_t frame = first; frame < end; ++frame) CountChangedUses(frames, frame, pixels, uses);
  const uint32_t pinned = palette.transparent >= 0 ? static_cast<uint32_t>(palette.transparent) : 0;
  std::array<uint8_t, 256> order{};
  for (uint32_t n = 0; n < count; ++n) order[n] = static_cast<uint8_t>(n);
  // With four entries, entry 2 transparent and uses of 5, 9, 0 and 7, the swap gives 2, 1, 0, 3
  // and the sort 2, 1, 3, 0. Slot 0 takes no part in the sort.
  std::swap(order[0], order[pinned]);
  // An insertion sort, stable: the library's sorts would export their
  // template code from the module.
  for (uint32_t n = 2; n < count; ++n) {
    const uint8_t entry = order[n];
    uint32_t at = n;
    for (; at > 1 && uses[order[at - 1]] < uses[entry]; --at) order[at] = order[at - 1];
    order[at] = entry;
  }
  std::array<uint8_t, 256> position{};
  GifPalette ordered = palette;
  for (uint32_t n = 0; n < count; ++n) {
    position[order[n]] = static_cast<uint8_t>(n);
    ordered.entries[n] = palette.entries[order[n]];
  }
  // Indices past the table show entry 0, as Color reads them.
  std::fill(position.begin() + count, position.end(), position[0]);
  if (ordered.transparent >= 0) ordered.transparent = 0;
  for (size_t frame = first; frame < end; ++frame) {
    frames[frame].palette = ordered;
    for (uint8_t& index : frames[frame].indices) index = position[index];
  }
}

}  // namespace

HRESULT FetchGifPalette(IDocumentSource* source, uint32_t first, uint32_t last, uint32_t colors, uint32_t method,
                        uint32_t alphaMode, GifPalette& palette) {
  // The source receives only the header's address and fills the colours behind it, so entries must
  // directly follow header.
  struct {
    PaletteBuffer header{256, 0, 0};
    uint32_t entries[256] = {};
  } buffer;
  PaletteRequest request{first, last, kAllShownLayers, method, colors, alphaMode};
  const HRESULT answer = source->GetPalette(&buffer.header, &request);
  if (FAILED(answer)) return answer;
  palette.count = std::min<uint32_t>(buffer.header.count, 256);
  std::copy_n(buffer.entries, 256, palette.entries);
  palette.transparent = -1;
  for (uint32_t n = 0; n < palette.count && palette.transparent < 0; ++n) {
    // Only an entry with all bits zero counts as transparent; opaque black is 0xFF000000 and stays
    // a colour.
    if (palette.entries[n] == 0) palette.transparent = static_cast<int32_t>(n);
  }
  palette.bits = GifBitsForColors(palette.count);
  return S_OK;
}

HRESULT FetchGifIndices(IDocumentSource* source, uint32_t frame, uint32_t width, uint32_t height, uint32_t dither,
                        double amount, uint32_t alphaMode, GifPalette& palette, std::vector<uint8_t>& rows) {
  // Source rows are padded to four bytes: a width of 5 gives a stride of 8.
  const size_t stride = (size_t{width} + 3) & ~size_t{3};
  if (stride * height > UINT32_MAX) return E_FAIL;
  std::vector<uint8_t> buffer(stride * height);
  struct {
    PaletteBuffer header{256, 0, 0};
    uint32_t entries[256] = {};
  } given;
  given.header.count = palette.count;
  std::copy_n(palette.entries, 256, given.entries);
  PixelRequest request{2, frame, kAllShownLayers, buffer.data(), static_cast<uint32_t>(buffer.size()),
                       dither, amount, alphaMode};
  const HRESULT answer = source->ReadPixels(&request, &given.header);
  if (FAILED(answer)) return answer;
  rows.resize(size_t{width} * height);
  // The source's rows run bottom-up.
  for (uint32_t y = 0; y < height; ++y) {
    // Row 0 comes from the buffer's last row, without its padding: at width 5 and height 3 it
    // starts at byte 16.
    std::memcpy(rows.data() + size_t{y} * width, buffer.data() + (height - 1 - y) * stride, width);
  }
  return S_OK;
}

HRESULT WriteGifAnimation(IDocumentSource* source, const ImageInfo& info, const GifAnimationOptions& options,
                          std::vector<uint8_t>& out) {
  const uint32_t count = std::max<uint32_t>(info.frameCount, 1);
  std::vector<FrameData> frames(count);
  GifPalette shared;
  HRESULT answer = S_OK;
  if (!options.palettePerFrame) {
    answer = FetchGifPalette(source, 0, count - 1, options.colors, options.paletteMethod, options.alphaMode, shared);
    if (FAILED(answer)) return answer;
  }
  for (uint32_t frame = 0; frame < count; ++frame) {
    FrameData& data = frames[frame];
    data.palette = shared;
    if (options.palettePerFrame) {
      answer = FetchGifPalette(source, frame, frame, options.colors, options.paletteMethod, options.alphaMode,
                               data.palette);
      if (FAILED(answer)) return answer;
    }
    answer = FetchGifIndices(source, frame, info.width, info.height, options.ditherMode, options.ditherAmount,
                             options.alphaMode, data.palette, data.indices);
    if (FAILED(answer)) return answer;
    FrameInfo frameInfo{};
    // A frame whose info cannot be read keeps a delay of 0. The division drops fractions, so
    // 25,000,000 ns gives 2.
    if (SUCCEEDED(source->GetFrameInfo(frame, &frameInfo))) {
      data.delay = static_cast<uint32_t>(std::clamp<int64_t>(frameInfo.delayNs / kNsPerHundredth, 0, 65535));
    }
  }
  if (options.palettePerFrame) {
    for (size_t frame = 0; frame < count; ++frame) OrderByUse(frames, frame, frame + 1, size_t{info.width} * info.height);
  } else {
    // A shared table has to be reordered for all frames at once, or the indices of some would
    // point at the wrong entries.
    OrderByUse(frames, 0, count, size_t{info.width} * info.height);
  }
  Animation animation(info, options, frames);
  return animation.Run(source, out);
}
