/*
 * Collects files and images, brings them to a common size and inserts them as frames into a target
 * document. An entry from AddFile starts without an image and needs a call of NoteLoaded once one
 * is loaded; AddImage makes that call itself. NoteLoaded keeps running maxima, from which
 * InsertInto works out the target size that FitImage reads, so FitImage depends on InsertInto
 * having set it. InsertInto also flags entries that still have no image, and FailureText lists
 * them from that flag.
 */
#include "operations/params/FileList.h"

#include <algorithm>
#include <new>

#include "imaging/tiles/TiledBitmap.h"

namespace {

constexpr size_t kListedFailures = 15;
// Images of 8 bits per pixel or fewer are stretched with a resampling argument of 0, deeper ones
// with 1.
constexpr int32_t kResampleFromBits = 9;

int32_t BitsOf(const DocData& image) {
  return TiledBitmap::BitsPerPixel(static_cast<int32_t>(image.LoadedInfo().pixelFormat));
}

}  // namespace

Status FileList::AddFile(const String& name) {
  FileEntry entry;
  entry.name = name;
  m_entries.push_back(std::move(entry));
  return kStatusOk;
}

// A null image is answered as out of memory and adds no entry, so a caller can pass on the result
// of a failed creation unchecked.
Status FileList::AddImage(DocData* image) {
  if (!image) {
    return kStatusOutOfMemory;
  }
  FileEntry entry;
  entry.image.Set(image);
  m_entries.push_back(std::move(entry));
  NoteLoaded(*image);
  return kStatusOk;
}

// Width and height are tracked separately and may come from different images: 800x300 and 400x600
// give 800x600.
void FileList::NoteLoaded(const DocData& image) {
  m_largestWidth = std::max(m_largestWidth, static_cast<int32_t>(image.Info().width));
  m_largestHeight = std::max(m_largestHeight, static_cast<int32_t>(image.Info().height));
  m_largestBits = std::max(m_largestBits, BitsOf(image));
}

Status FileList::FitImage(DocData& image) const {
  const int32_t W = m_targetWidth;
  const int32_t H = m_targetHeight;
  const int32_t w = static_cast<int32_t>(image.Info().width);
  const int32_t h = static_cast<int32_t>(image.Info().height);
  if (m_options.placement == 0) {
    const uint32_t horizontal = m_options.anchor & 0xff;
    const uint32_t vertical = (m_options.anchor >> 8) & 0xff;
    // The low byte of the anchor picks left, centre or right. A 300 wide image on an 800 wide
    // canvas starts at 0, 250 or 500; on a 100 wide canvas the centred offset is -100, so both
    // sides are cropped.
    const int32_t x = horizontal == 0 ? 0 : horizontal == 1 ? (W - w) / 2 : W - w;
    // Rows count from the top: a bottom alignment puts the image's last row on the canvas's.
    const int32_t y = vertical == 0 ? H - h : vertical == 1 ? (H - h) / 2 : 0;
    return image.ResizeCanvasAt(W, H, x, y);
  }
  if (m_options.placement == 1) {
    RECT rect{0, 0, W, H};
    // Compares the aspect ratios by cross-multiplying in 64 bits, which avoids rounding and
    // overflow. An image of 400x300 for 1000x600 gives 240000 < 300000, so the height limits it:
    // width 800, from 100 to 900. One of 400x200 takes the other branch: height 500, from 50 to
    // 550.
    if (m_options.keepAspect && int64_t{w} * H < int64_t{W} * h) {
      const int32_t width = static_cast<int32_t>(int64_t{w} * H / h);
      rect.left = (W - width) / 2;
      rect.right = rect.left + width;
    } else if (m_options.keepAspect) {
      const int32_t height = static_cast<int32_t>(int64_t{h} * W / w);
      rect.top = (H - height) / 2;
      rect.bottom = rect.top + height;
    }
    // Without keepAspect the rectangle is still the whole canvas, so the image is stretched to it.
    return image.ResizeCanvas(W, H, &rect, BitsOf(image) >= kResampleFromBits ? 1 : 0);
  }
  return kStatusFailed;
}

Status FileList::InsertInto(ProgressReporter* owner, DocData& target, uint32_t position, uint32_t layer,
                            FrameLayerSelection& after) {
  const int32_t largestWidth = std::min(m_largestWidth, kLargestSide);
  const int32_t largestHeight = std::min(m_largestHeight, kLargestSide);
  m_targetWidth = static_cast<int32_t>(target.Info().width);
  m_targetHeight = static_cast<int32_t>(target.Info().height);
  // A non-zero location means after the given frame rather than before it; the shifted position is
  // also the one reported in the selection.
  if (m_options.method == 0 && m_options.location) {
    ++position;
  }
  if (m_options.dimensions > 1) {
    return kStatusFailed;
  }
  // The steps below report their own fractions; the list reports one per entry instead.
  target.SetProgressOwner(nullptr);
  Status status = kStatusOk;
  // The target only grows, one axis at a time: 640x480 with a largest image of 800x300 becomes
  // 800x480. The new size is stored first because FitImage reads it, for the target here and for
  // the images below.
  if (m_options.dimensions == 1 && (largestWidth > m_targetWidth || largestHeight > m_targetHeight)) {
    m_targetWidth = std::max(m_targetWidth, largestWidth);
    m_targetHeight = std::max(m_targetHeight, largestHeight);
    status = FitImage(target);
  }
  int64_t inserted = 0;
  const int64_t total = static_cast<int64_t>(m_entries.size());
  for (size_t i = 0; status == kStatusOk && i < m_entries.size(); ++i) {
    FileEntry& entry = m_entries[i];
    // An entry that was never loaded is skipped, not treated as an error, and still counts as a
    // progress step.
    if (!entry.image) {
      entry.flags |= FileEntry::kFailed;
    }
    if (!(entry.flags & FileEntry::kFailed)) {
      DocData& image = *entry.image;
      // A single image has no timing of its own to keep, so it takes the delay from the options;
      // images with several frames keep their delays.
      if (image.FrameCount() == 1 && m_options.method == 0) {
        image.SetFrameDelay(0, TimeSpan(m_options.frameDelayNs));
      }
      ColorValue transparent;
      transparent.type = ColorType::Rgba16;
      image.SetBackground(layer > 0 ? transparent : target.Background());
      status = FitImage(image);
      if (status == kStatusOk) {
        // The running count keeps the list's order: at position 3, images of 2 and 4 frames go in
        // at 3 and 5.
        status = target.InsertFramesFrom(position + inserted, static_cast<int32_t>(layer), image,
                                         m_options.method == 0, false);
      }
      if (status == kStatusOk) {
        inserted += image.FrameCount();
      }
    }
    if (status == kStatusOk && owner) {
      status = owner->ReportProgress(static_cast<float>(double(i + 1) / double(total)));
    }
  }
  // Reached after a failure or a stop by the owner too, so the target gets its progress owner back
  // on these paths as well.
  target.SetProgressOwner(owner);
  after.Clear();
  // With nothing inserted, the end of the range would lie before its start, and wrap around at
  // position 0. After a failure the range covers the frames that did get in.
  if (inserted > 0) {
    after.AddFrameRange(position, static_cast<uint32_t>(position + inserted - 1));
  }
  after.SetCurrentFrame(static_cast<int32_t>(position));
  after.AddLayer(layer);
  after.SetCurrentLayer(static_cast<int32_t>(layer));
  return status;
}

int32_t FileList::LoadedCount() const {
  return static_cast<int32_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const FileEntry& entry) {
    return entry.image && !(entry.flags & FileEntry::kFailed);
  }));
}

String FileList::FailureText() const {
  String text;
  size_t failed = 0;
  for (const FileEntry& entry : m_entries) {
    if (!(entry.flags & FileEntry::kFailed)) continue;
    if (failed == 0) text = "The following files could not be imported:";
    if (failed < kListedFailures) {
      text += "\r\n";
      text += entry.name;
    } else if (failed == kListedFailures) {
      // Written once, for the sixteenth failure; with 20 failures the text holds 15 names and this
      // line.
      text += "\r\n...More Files";
    }
    ++failed;
  }
  return text;
}
