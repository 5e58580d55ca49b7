// The export's video stream: an IAVIStream over the host's document that
// the AVIFile save engine reads frame by frame, each frame one key frame
// in the target's uncompressed DIB format.
#pragma once

#include <cstdint>
#include <vector>

#include "pluginhost/contract/IDocumentSource.h"
#include "platform/video.h"

// What Create is handed; lives only in memory.
struct AviDocStreamSetup {
  DWORD type;
  WORD priority;
  WORD language;
  const char* name;
  IDocumentSource* source;
  // The colour-reduction values 0 to 6 of the export, then 7.
  int32_t reduction[7];
  double ditherAmount;
  uint32_t paletteMaxFrames;
};

class AviDocStream final : public IAVIStream {
 public:
  AviDocStream() = default;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // first: an AviDocStreamSetup*, second: 0.
  HRESULT Create(LPARAM first, LPARAM second) override;
  HRESULT Info(AVISTREAMINFOW* info, LONG size) override;
  LONG FindSample(LONG position, LONG flags) override;
  HRESULT ReadFormat(LONG position, LPVOID format, LONG* size) override;
  HRESULT SetFormat(LONG position, LPVOID format, LONG size) override;
  HRESULT Read(LONG start, LONG samples, LPVOID buffer, LONG size, LONG* bytesRead, LONG* samplesRead) override;
  HRESULT Write(LONG start, LONG samples, LPVOID buffer, LONG size, DWORD flags, LONG* samplesWritten,
                LONG* bytesWritten) override;
  HRESULT Delete(LONG start, LONG samples) override;
  HRESULT ReadData(DWORD id, LPVOID data, LONG* size) override;
  HRESULT WriteData(DWORD id, LPVOID data, LONG size) override;
  HRESULT SetInfo(AVISTREAMINFOW* info, LONG size) override;

  void SetLength(DWORD frames) { length_ = frames; }
  DWORD Rate() const { return rate_; }
  // The pixel format the frames are written in.
  uint32_t PixelFormat() const { return format_; }
  const BITMAPINFOHEADER& Format() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(formatBlock_.data()); }

 private:
  ~AviDocStream() = default;
  uint32_t PaletteEntries() const;
  HRESULT FillPalette();

  ULONG references_ = 1;
  AviDocStreamSetup setup_{};
  char name_[64] = {};
  uint32_t format_ = 7;
  std::vector<uint8_t> formatBlock_;
  DWORD rate_ = 15;
  DWORD length_ = 0;
  DWORD imageSize_ = 0;
};

// The export's pixel format for the colour-reduction value: 4, 8, 16, 24 or
// 32 bits, anything else written as 24.
uint32_t AviPixelFormat(int32_t requested);
// Frames a second for a frame delay: 15 under 1 ms, else 1 to 100.
DWORD AviFrameRate(int64_t delayNs);
// The target's header: rows padded to 4 bytes, resolution in pixels per metre.
BITMAPINFOHEADER AviTargetHeader(const ImageInfo& info, uint32_t format, uint32_t paletteEntries);
