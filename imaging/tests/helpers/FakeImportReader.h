// An import reader that serves a fixed 32-bit image per frame and layer, can
// be told to fail or to describe itself wrongly, and records what it is asked.
#pragma once

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstring>
#include <vector>

#include "imaging/document/ParameterSet.h"
#include "platform/kernel.h"
#include "pluginhost/contract/IFileFilter.h"

// Tests steer it through its public fields and read its counters afterwards. The counters and
// failReads are atomic, so they may be used while another thread is inside ReadPixels; the plain
// fields should be set before the reader is handed over.
class FakeImportReader : public IImportReader {
 public:
  // The description starts out consistent, with rows of width x 4 bytes and no padding. A test can
  // change info afterwards to make the reader describe itself wrongly.
  FakeImportReader(uint32_t width, uint32_t height, uint32_t layers, uint32_t frames) {
    info.pixelFormat = 8;
    info.width = width;
    info.height = height;
    info.layerCount = layers;
    info.frameCount = frames;
    info.stride = width * 4;
    info.xDpi = info.yDpi = 75;
    info.version = 1;
  }

  // The pixel every fake image holds at (x, y) of a frame and layer.
  static uint32_t PixelOf(uint32_t frame, uint32_t layer, uint32_t x, uint32_t y) {
    // Frame 1, layer 2, x = 3, y = 1 gives 0xFF012043. Positions repeat every 64 pixels, and a
    // layer of 16 or more would run into the frame bits, so tests should stay below that to tell
    // images apart.
    return 0xFF000000u | (frame << 16) | (layer << 12) | ((y & 63) << 6) | (x & 63);
  }

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // References are counted but the object is not deleted at 0, so its owner can still read the
  // counters after the last release.
  ULONG AddRef() override { return ULONG(++references); }
  ULONG Release() override { return ULONG(--references); }
  HRESULT Init(const uint32_t*) override { return E_NOTIMPL; }
  HRESULT Terminate() override { return E_NOTIMPL; }
  HRESULT GetCaps(uint32_t*, uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetNames(PluginNames*) override { return E_NOTIMPL; }
  HRESULT SetHostInfo(const HostInfo*) override { return E_NOTIMPL; }
  HRESULT CreatePage(IHostUI*, HWND) override { return E_NOTIMPL; }
  HRESULT DestroyPage() override { return E_NOTIMPL; }
  HRESULT MovePage(HWND) override { return E_NOTIMPL; }
  HRESULT GetParams(ParamValue** values, int32_t* count) override {
    // On success the caller gets a pointer into fileParams, not a copy, so it is good for as long
    // as that set is not changed.
    if (failParams) return E_FAIL;
    *values = fileParams.values();
    *count = fileParams.count();
    return S_OK;
  }
  HRESULT SetParams(const ParamValue*, int32_t, BOOL) override { return E_NOTIMPL; }
  HRESULT GetParamCount(int32_t*) override { return E_NOTIMPL; }
  HRESULT GetBitmap(uint32_t, BOOL, HBITMAP*) override { return E_NOTIMPL; }
  HRESULT GetCompanionClsid(CLSID*) override { return E_FAIL; }
  HRESULT Open(const WCHAR*) override { return S_OK; }
  HRESULT Close() override {
    ++closes;
    return S_OK;
  }
  HRESULT GetDocKind(uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetFileType(PluginFileType*) override { return E_NOTIMPL; }
  HRESULT GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetImageInfo(ImageInfo* out) override {
    *out = info;
    return S_OK;
  }
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* out) override {
    if (index >= info.frameCount) return E_INVALIDARG;
    // Frame 0 gets 1000 ns and frame 1 gets 2000, so no delay is zero and mixed-up frames show.
    out->delayNs = int64_t{index + 1} * 1000;
    // Without longNames the name is not written at all and stays as the caller passed it.
    if (longNames) std::fill(std::begin(out->name), std::end(out->name), u'a');
    return S_OK;
  }
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* out) override {
    if (index >= info.layerCount) return E_INVALIDARG;
    out->name[0] = u'L';
    // The digit wraps after ten layers: layer 12 is named L2, like layer 2.
    out->name[1] = char16_t(u'0' + index % 10);
    out->name[2] = 0;
    return S_OK;
  }
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t size,
                     void*) override {
    // Counted before any failure, while readsDone goes up after the last pixel. The difference is
    // the number of reads that failed or are still running.
    ++reads;
    // The delay comes before the failure check, so a read set to fail also takes its time, and
    // failReads can still be switched during the wait.
    if (readDelayMs) Sleep(readDelayMs);
    if (failReads) return E_FAIL;
    // Half way, as a reader reports; a cancelled report stops it.
    if (reportProgress && FAILED(progress->Progress(0.5f))) return E_FAIL;
    if (size < info.stride * info.height) return E_INVALIDARG;
    // Bottom-up, as every reader hands its rows over.
    auto* rows = static_cast<uint8_t*>(pixels);
    for (uint32_t y = 0; y < info.height; ++y) {
      for (uint32_t x = 0; x < info.width; ++x) {
        const uint32_t value = PixelOf(frame, layer, x, y);
        // Row y = 0 goes to the end of the buffer: with height 2 and stride 8 it starts at byte 8.
        // Copying bytes avoids relying on the alignment of the caller's buffer.
        std::memcpy(rows + (info.height - 1 - y) * info.stride + x * 4, &value, 4);
      }
    }
    ++readsDone;
    return S_OK;
  }
  HRESULT Reserved(uint32_t*) override { return S_OK; }

  ImageInfo info{};
  std::atomic<int> references{0};
  std::atomic<int> reads{0};
  std::atomic<int> readsDone{0};
  std::atomic<int> closes{0};
  std::atomic<bool> failReads{false};
  DWORD readDelayMs = 0;
  bool reportProgress = false;
  // The parameters the reader found in its file.
  ParameterSet fileParams;
  bool failParams = false;
  // Frame names of 40 characters without a terminator.
  bool longNames = false;
};
