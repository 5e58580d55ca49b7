// A document held in memory as an export writer's source: one ImageInfo,
// frames, layers, and per cell the pixels already in the format asked for.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "pluginhost/contract/IDocumentSource.h"

// Answers an export writer's questions from public fields that a test fills beforehand, and logs
// the progress, pixel and palette requests for checking afterwards. ReadPixels looks up ready rows
// by format, frame and layer and never converts, so a test has to add a cell for each combination
// the writer may ask for. Both ways of getting the palette end in FillPalette.
class MemorySource : public IDocumentSource {
 public:
  ImageInfo info{};
  std::vector<FrameInfo> frames;
  std::vector<LayerInfo> layers;
  // (format, frame, layer) -> rows bottom row first.
  std::map<std::tuple<uint32_t, uint32_t, uint32_t>, std::vector<uint8_t>> cells;
  std::vector<uint32_t> palette;
  // Returned from every Progress call; a failure code here lets a test see how the writer reacts.
  HRESULT progressAnswer = S_OK;
  std::vector<float> progressReports;
  // Copies made on arrival, failed requests included. Their buffer pointers belong to the writer
  // and may no longer be valid when a test looks.
  std::vector<PixelRequest> pixelRequests;
  std::vector<PaletteRequest> paletteRequests;

  HRESULT Progress(float fraction) override {
    progressReports.push_back(fraction);
    return progressAnswer;
  }
  HRESULT GetSourceStreams(uint32_t, uint32_t, void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT GetImageInfo(ImageInfo* out) override {
    *out = info;
    return S_OK;
  }
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* out) override {
    if (index >= frames.size()) return E_FAIL;
    *out = frames[index];
    return S_OK;
  }
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* out) override {
    if (index >= layers.size()) return E_FAIL;
    *out = layers[index];
    return S_OK;
  }
  HRESULT ReadPixels(PixelRequest* request, PaletteBuffer* out) override {
    pixelRequests.push_back(*request);
    const auto found = cells.find({request->pixelFormat, request->frame, request->layer});
    // An absent cell, or one larger than the writer's buffer, fails before anything is copied.
    if (found == cells.end() || found->second.size() > request->bufferSize) return E_FAIL;
    std::memcpy(request->buffer, found->second.data(), found->second.size());
    // A count of 0 on entry asks for the whole palette.
    if (out) FillPalette(out, out->count ? out->count : static_cast<uint32_t>(palette.size()));
    return S_OK;
  }
  HRESULT GetPalette(PaletteBuffer* out, PaletteRequest* request) override {
    paletteRequests.push_back(*request);
    FillPalette(out, request->colorsWanted ? request->colorsWanted : static_cast<uint32_t>(palette.size()));
    return S_OK;
  }
  HRESULT GetOption(uint32_t* option) override {
    *option = 1;
    return E_NOTIMPL;
  }

 private:
  void FillPalette(PaletteBuffer* out, uint32_t wanted) {
    // The smallest of the three wins: 256 wanted, room for 16 and a palette of 4 copies 4 entries.
    // The caller must have set capacity.
    const uint32_t n = std::min<uint32_t>({wanted, out->capacity, static_cast<uint32_t>(palette.size())});
    std::memcpy(out->Entries(), palette.data(), n * 4);
    // Replaces the count passed in with the number of entries really copied.
    out->count = n;
  }
};
