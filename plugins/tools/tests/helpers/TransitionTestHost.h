// An ITransitionHost over cells in memory, with 8- or 16-bit channels, that
// keeps the documented contract: reads outside a cell give 0 and an empty
// intersection fails; WriteBlock with 1000 replaces; WriteBlock64 composites
// Normal by alpha; Blend mixes at trunc(t x 65535) or trunc(t x 255); Copy.
// It counts the calls, logs the written rectangles and can fail a call.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/errors.h"
#include "pluginhost/contract/ITransitionHost.h"

struct TestCell {
  TestCell(int32_t width, int32_t height, bool deep);
  // Channels in the cell's own depth: blue, green, red, alpha.
  uint32_t At(int32_t x, int32_t y, int channel) const;
  void Set(int32_t x, int32_t y, uint32_t b, uint32_t g, uint32_t r, uint32_t a);
  void Fill(uint32_t b, uint32_t g, uint32_t r, uint32_t a);
  CellHandle handle() { return reinterpret_cast<CellHandle>(this); }
  bool operator==(const TestCell& other) const { return samples == other.samples; }

  int32_t width;
  int32_t height;
  bool deep;
  std::vector<uint32_t> samples;
};

class TransitionTestHost : public ITransitionHost {
 public:
  enum Call { kRead, kRead64, kWrite, kWrite64, kBlend, kCopy, kCallKinds };
  struct Written {
    Call call;
    RECT area;
  };

  HRESULT ReadBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    uint8_t* pixels) override;
  HRESULT ReadBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      uint16_t* pixels) override;
  HRESULT WriteBlock(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     const uint8_t* pixels, uint32_t mergeCode) override;
  HRESULT WriteBlock64(CellHandle cell, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       const uint16_t* pixels) override;
  HRESULT Blend(CellHandle source, CellHandle destination, float t) override;
  HRESULT Copy(CellHandle source, CellHandle destination) override;
  HRESULT StretchCopy(CellHandle, CellHandle, const RECT*, const RECT*) override { return E_FAIL; }
  HRESULT OffsetCopy(CellHandle, int32_t, int32_t, const RECT*, const RECT*) override { return E_FAIL; }

  int calls[kCallKinds] = {};
  std::vector<Written> written;
  // The call of this kind with this index (from 0) fails; -1 never.
  Call failKind = kRead;
  int failAt = -1;

 private:
  bool Fails(Call call);
};
