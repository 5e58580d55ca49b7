/*
 * Drives one GIF export from the host's calls. Open picks the target, Write builds the whole file
 * in memory and then puts it into the target's temporary file, and Close commits the target. Write
 * takes the animation writer for animations and whenever GIF89a is asked for, and WriteStill
 * otherwise. The target is marked as written only after the last byte is stored, so at Close the
 * mark reflects the latest Write.
 */
#include "plugins/server/filters/GifExport.h"

#include <algorithm>
#include <string>

#include "framework/core/io/File.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/filters/GifAnimationWriter.h"
#include "plugins/server/filters/GifExportPage.h"
#include "plugins/server/objects/FileFilterParts.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr HRESULT kStatusBadArgument = 0x30002;
constexpr uint32_t kLastPixelFormat = 11;

void SetIntParam(ParamValue& value, int32_t initial, int32_t minimum, int32_t maximum) {
  value.SetType(kParamInt);
  value.i = {initial, minimum, maximum};
}

}  // namespace

// The settings page treats these five as one consecutive run from kParamGif89a and starts with the
// same defaults, so a change here needs the same change there.
GIFExport::GIFExport(IUnknown* outer) : ExportFilterBase(outer, kGIFExportDescriptor, params_) {
  SetReductionDefaults(params_, kGIFExportDescriptor.reduction);
  SetIntParam(params_[kParamGif89a], 1, 0, 1);
  SetIntParam(params_[kParamInterlaced], 0, 0, 1);
  SetIntParam(params_[kParamLoopForever], 1, 0, 1);
  SetIntParam(params_[kParamPlays], 1, 1, 65535);
  SetIntParam(params_[kParamNetscape], 1, 0, 1);
}

GIFExport::~GIFExport() = default;

PluginPage* GIFExport::MakePage(IHostUI* site) {
  return MakeGifExportPage(site);
}

HRESULT GIFExport::Open(IDocumentSource*, const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  return target_.Open(name, "gif");
}

HRESULT GIFExport::Close() {
  return target_.Commit();
}

// Codes frame 0 as a GIF87a image with one global table. That format has no graphic control block,
// so the palette's transparent entry is not marked in the file.
HRESULT GIFExport::WriteStill(IDocumentSource* source, const ImageInfo& info, std::vector<uint8_t>& out) {
  if (static_cast<uint32_t>(IntParam(kParamPixelFormat)) > kLastPixelFormat) return kStatusBadArgument;
  const auto alphaMode = static_cast<uint32_t>(IntParam(kParamAlphaHandling));
  GifPalette palette;
  // A frame count of 0 is taken as 1, so that last becomes 0 rather than wrapping.
  const uint32_t last = std::max<uint32_t>(info.frameCount, 1) - 1;
  HRESULT answer = FetchGifPalette(source, 0, last, std::clamp(IntParam(kParamPaletteColors), 2, 256),
                                   static_cast<uint32_t>(IntParam(kParamPaletteMethod)), alphaMode, palette);
  if (FAILED(answer)) return answer;
  std::vector<uint8_t> rows;
  answer = FetchGifIndices(source, 0, info.width, info.height, static_cast<uint32_t>(IntParam(kParamDitherMode)),
                           DoubleParam(kParamDitherAmount), alphaMode, palette, rows);
  if (FAILED(answer)) return answer;
  // Fixed steps, so that a cancel is answered before the coding too.
  if (FAILED(source->Progress(0.025f)) || FAILED(source->Progress(0.05f))) return E_FAIL;
  const bool interlaced = IntParam(kParamInterlaced) != 0;
  GifPutScreen(out, "GIF87a", info.width, info.height, palette.bits, true);
  GifPutColorTable(out, palette);
  GifPutImageDescriptor(out, 0, 0, info.width, info.height, interlaced, nullptr);
  if (FAILED(source->Progress(0.0975f))) return E_FAIL;
  answer = GifPutImageData(out, rows.data(), info.width, info.height, palette.bits, interlaced);
  if (FAILED(answer)) return answer;
  out.push_back(0x3B);
  return SUCCEEDED(source->Progress(1.0f)) ? S_OK : E_FAIL;
}

HRESULT GIFExport::Write(IDocumentSource* source) {
  if (source == nullptr || !target_.IsOpen()) return E_FAIL;
  // Cleared before the first step that can fail, so an earlier successful Write does not vouch for
  // a failed one.
  target_.SetWritten(false);
  ImageInfo info{};
  HRESULT answer = source->GetImageInfo(&info);
  if (FAILED(answer)) return answer;
  // GIF stores both dimensions in 16 bits.
  if (info.width == 0 || info.height == 0 || info.width > 65535 || info.height > 65535) return E_FAIL;
  std::vector<uint8_t> out;
  // An animation goes this way even with the GIF89a parameter at 0.
  if ((info.flags & kImageIsAnimation) != 0 || IntParam(kParamGif89a) != 0) {
    // Filled by position, so the order must follow the fields of GifAnimationOptions. Plays are
    // kept at 1 or more because the writer stores plays minus one.
    const GifAnimationOptions options{static_cast<uint32_t>(std::clamp(IntParam(kParamPaletteColors), 2, 256)),
                                      static_cast<uint32_t>(IntParam(kParamPaletteMethod)),
                                      static_cast<uint32_t>(IntParam(kParamAlphaHandling)),
                                      static_cast<uint32_t>(IntParam(kParamDitherMode)),
                                      DoubleParam(kParamDitherAmount),
                                      IntParam(kParamPalettePerFrame) != 0,
                                      IntParam(kParamInterlaced) != 0,
                                      IntParam(kParamLoopForever) != 0,
                                      static_cast<uint32_t>(std::clamp(IntParam(kParamPlays), 1, 65535)),
                                      IntParam(kParamNetscape) != 0};
    answer = WriteGifAnimation(source, info, options, out);
  } else {
    answer = WriteStill(source, info, out);
  }
  if (FAILED(answer)) return answer;
  File file;
  // TRUNCATE_EXISTING fails unless the temporary file already exists. Close belongs to the check,
  // since a write error may surface only there.
  if (file.Open(target_.TemporaryPath().c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr) != 0 ||
      file.Write(out.data(), out.size()) != 0 || file.Close() != 0) {
    return E_FAIL;
  }
  target_.SetWritten(true);
  return S_OK;
}
