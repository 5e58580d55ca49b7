// Writes AVI files through the platform's AVIFile save engine: the document
// as one video stream (an AviDocStream) in the compressor the user picks in
// the compression-options dialog, and, unless "Save video streams only" is
// set, the sound and MIDI streams the document was read with, copied as
// they are. The engine writes beside the target and replaces it only when
// the whole file is written, so a cancel keeps the old file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/video.h"
#include "pluginhost/contract/DocumentRequests.h"
#include "plugins/server/objects/ExportFilterBase.h"

class AviDocStream;

class AVIExport final : public ExportFilterBase {
 public:
  static constexpr int32_t kParamCount = 9;
  static constexpr int32_t kParamVideoOnly = 8;
  static constexpr size_t kMaxStreams = SourceStreams::kMaxStreams + 1;

  explicit AVIExport(IUnknown* outer);
  ~AVIExport() override;

  HRESULT Close() override;
  HRESULT Open(IDocumentSource* source, const WCHAR* path) override;
  HRESULT Write(IDocumentSource* source) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  void ReleaseStreams();

  ParamValue params_[kParamCount];
  std::string path_;
  BITMAPINFOHEADER target_{};
  int streamCount_ = 0;
  AviDocStream* video_ = nullptr;
  AVICOMPRESSOPTIONS options_[kMaxStreams] = {};
  LPAVICOMPRESSOPTIONS optionPointers_[kMaxStreams] = {};
  PAVISTREAM streams_[kMaxStreams] = {};
};
