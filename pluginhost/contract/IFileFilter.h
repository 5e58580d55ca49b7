// Import and export filters: the companion lookup they share, then the two
// chains that continue from it.
#pragma once

#include <cstdint>

#include "platform/com.h"
#include "pluginhost/contract/DocumentInfo.h"
#include "pluginhost/contract/IDocumentSource.h"
#include "pluginhost/contract/IHostUI.h"
#include "pluginhost/contract/IPlugin.h"
#include "pluginhost/contract/IProgressSink.h"
#include "pluginhost/contract/ParamValue.h"
#include "pluginhost/contract/PluginFileType.h"

class IFileFilter : public IPluginSettings {
 public:
  // E_FAIL when the format has no filter for the other direction.
  virtual HRESULT GetCompanionClsid(CLSID* companion) = 0;
};

class IImportFilter : public IFileFilter {
 public:
  virtual HRESULT Open(const WCHAR* path) = 0;
  virtual HRESULT Close() = 0;
  virtual HRESULT GetDocKind(uint32_t* kind) = 0;
  virtual HRESULT GetFileType(PluginFileType* type) = 0;
  // E_NOTIMPL when the file has no streams of that kind.
  virtual HRESULT GetSourceStreams(uint32_t which, uint32_t kind, void* record, uint32_t recordSize) = 0;
};

class IImportReader : public IImportFilter {
 public:
  virtual HRESULT GetImageInfo(ImageInfo* info) = 0;
  virtual HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) = 0;
  virtual HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) = 0;
  // Rows in the image information's format and stride; palette may be null.
  virtual HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels,
                             uint32_t bufferSize, void* palette) = 0;
  // Keeps its slot; the host presets the word to 1 and ignores the answer.
  virtual HRESULT Reserved(uint32_t* word) = 0;
};

class IExportFilter : public IFileFilter {
 public:
  virtual HRESULT Close() = 0;
  virtual HRESULT GetFileType(PluginFileType* type) = 0;
  virtual HRESULT SetExportParams(const ParamValue* values, int32_t count, BOOL updatePage) = 0;
  virtual HRESULT SetPageDocKind(uint32_t docKind) = 0;
};

class IExportWriter : public IExportFilter {
 public:
  static constexpr uint32_t kFormatCapsWords = 12;

  virtual HRESULT Open(IDocumentSource* source, const WCHAR* path) = 0;
  virtual HRESULT Write(IDocumentSource* source) = 0;
  // Keeps its slot; answers E_FAIL.
  virtual HRESULT Reserved(void* argument) = 0;
  virtual HRESULT GetFormatCaps(uint32_t caps[kFormatCapsWords]) = 0;
  virtual HRESULT ShowOptionsPage(IHostUI* host, HWND parent, uint32_t docKinds) = 0;
  virtual HRESULT HideOptionsPage() = 0;
  virtual HRESULT MoveOptionsPage(HWND parent) = 0;
};
