/*
 * Walks the top-level chunks after the 128-byte header until the header's frame count has been
 * met, noting where each frame lies and skipping chunks of other types. After E_FAIL the index may
 * be partly filled, so the caller has to discard it.
 */
#include "plugins/server/filters/FlicFileIndex.h"

#include "platform/com.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kHeaderSize = 128;
constexpr uint32_t kMagicFli = 0xAF11;
constexpr uint32_t kMagicFlc = 0xAF12;
constexpr uint32_t kFrameType = 0xF1FA;
constexpr size_t kChunkHeader = 6;
constexpr size_t kFrameHeader = 16;
constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;
constexpr uint32_t kFliTicksPerSecond = 70;

}  // namespace

HRESULT IndexFlic(const std::vector<uint8_t>& bytes, FlicFileIndex& index) {
  index = {};
  if (bytes.size() < kHeaderSize) return E_FAIL;
  const uint8_t* header = bytes.data();
  const uint32_t magic = FlicU16(header + 4);
  if (magic != kMagicFli && magic != kMagicFlc) return E_FAIL;
  const uint32_t frameCount = FlicU16(header + 6);
  index.width = FlicU16(header + 8);
  index.height = FlicU16(header + 10);
  if (index.width == 0) index.width = 320;
  if (index.height == 0) index.height = 200;
  if (frameCount == 0 || index.width > kMaxImageSide || index.height > kMaxImageSide) return E_FAIL;
  const int64_t speed = FlicU32(header + 16);
  // FLI counts in 1/70 s, FLC in milliseconds: a speed of 5 gives 71,428,571 ns or 5,000,000 ns.
  // The largest 32-bit speed still fits in 64 bits.
  index.defaultDelayNs = magic == kMagicFli ? speed * kNsPerSecond / kFliTicksPerSecond : speed * kNsPerMs;
  index.frames.reserve(frameCount);
  size_t at = kHeaderSize;
  while (index.frames.size() < frameCount) {
    // at never passes the end, so this cannot wrap; a file that ends before its last counted frame
    // is refused.
    if (bytes.size() - at < kChunkHeader) return E_FAIL;
    const uint32_t size = FlicU32(&bytes[at]);
    const uint32_t type = FlicU16(&bytes[at + 4]);
    const size_t least = type == kFrameType ? kFrameHeader : kChunkHeader;
    // Writers may leave off the even-padding byte that the last chunk's size counts.
    const size_t end = size == bytes.size() - at + 1 ? bytes.size() : at + size;
    // end is already worked out but not used until the size has passed here.
    if (size < least || size > bytes.size() - at + 1) return E_FAIL;
    if (type == kFrameType) {
      const uint32_t delayMs = FlicU16(&bytes[at + 8]);
      index.frames.push_back({at, end, static_cast<uint16_t>(FlicU16(&bytes[at + 6])),
                              delayMs == 0 ? index.defaultDelayNs : delayMs * kNsPerMs});
    }
    at = end;
  }
  return S_OK;
}
