/*
 * Writes a whole document, every layer of every frame, into a chunk file. Write stores one image
 * record, then a record per layer, then leaves the frames to WriteCells, which stores a frame
 * record followed by that frame's pixel records, one per layer. The records carry no frame or
 * layer number here, so their order alone tells which cell is which. Open has to create the
 * container first, and Write itself closes it on success.
 */
#include "plugins/server/filters/CrvExport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/CrvRecords.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/NoSettingsPage.h"

namespace {

constexpr size_t kPathBytes = 520;
constexpr int64_t kNsPerMs = 1000000;
constexpr uint32_t kCellMode = 4;

}  // namespace

CRVExport::CRVExport(IUnknown* outer) : ExportFilterBase(outer, kCRVExportDescriptor, params_) {
  SetReductionDefaults(params_, kCRVExportDescriptor.reduction);
}

PluginPage* CRVExport::MakePage(IHostUI* site) {
  return MakeNoSettingsPage(site);
}

HRESULT CRVExport::Open(IDocumentSource*, const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  return file_.Create(name.c_str()) == 0 ? S_OK : E_FAIL;
}

// Write has finished the container; a container still open here belongs to
// a failed write, whose file the host throws away.
HRESULT CRVExport::Close() {
  file_.Close();
  return S_OK;
}

HRESULT CRVExport::WriteCells(IDocumentSource* source, const ImageInfo& info, uint32_t format, uint32_t cellSize) {
  // One buffer serves all cells, as each is written before the next is read. With 2 frames and 3
  // layers the order is frame 0, its 3 cells, frame 1, its 3 cells.
  std::vector<uint8_t> cell(cellSize);
  const uint64_t cells = uint64_t{info.layerCount} * info.frameCount;
  for (uint32_t f = 0; f < info.frameCount; ++f) {
    FrameInfo frameInfo{};
    HRESULT answer = source->GetFrameInfo(f, &frameInfo);
    if (FAILED(answer)) return answer;
    CrvFrameRecord frame{};
    // Whole milliseconds only: 41666666 ns is stored as 41, and anything under 1000000 ns as 0.
    frame.delayMs = static_cast<uint32_t>(frameInfo.delayNs / kNsPerMs);
    // Stops one place before the end, so the zeroed record keeps a terminator even when the name
    // is cut.
    for (size_t n = 0; n + 1 < CrvFrameRecord::kNameLength && frameInfo.name[n] != 0; ++n) {
      frame.name[n] = frameInfo.name[n];
    }
    if (file_.WriteRecord(kCrvFrameRecord, &frame, sizeof(frame)) != 0) return E_FAIL;
    for (uint32_t l = 0; l < info.layerCount; ++l) {
      PixelRequest request{format, f, l, cell.data(), cellSize, 0, 0.0, kCellMode};
      answer = source->ReadPixels(&request, nullptr);
      if (FAILED(answer)) return answer;
      // Reported before the cell is written: frame 1, layer 0 of 2 frames with 3 layers gives 3 /
      // 6 = 0.5. It stays below 1.0, which Write reports after closing.
      answer = source->Progress(static_cast<float>(uint64_t{info.layerCount} * f + l) / static_cast<float>(cells));
      if (FAILED(answer)) return answer;
      if (file_.WriteRecord(kCrvPixelRecord, cell.data(), cellSize) != 0) return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CRVExport::Write(IDocumentSource* source) {
  if (source == nullptr) return E_FAIL;
  ImageInfo info{};
  HRESULT answer = source->GetImageInfo(&info);
  if (FAILED(answer)) return answer;
  const auto wanted = static_cast<uint32_t>(IntParam(kParamPixelFormat));
  // Only formats 8 and 9 are stored; any other choice falls back to 8. WriteCells relies on this
  // when it asks for pixels without a palette.
  const uint32_t format = wanted == 8 || wanted == 9 ? wanted : 8;
  const uint64_t stride = RowStride(info.width, PixelFormatBits(format));
  // Each cell has the full image size and its length travels as 32 bits, so this check has to
  // precede the cast in the WriteCells call.
  if (stride * info.height > UINT32_MAX) return E_FAIL;
  const CrvImageRecord image{format,    info.frameCount, info.layerCount, info.width,
                             info.height, static_cast<uint32_t>(stride), info.xDpi, info.yDpi,
                             info.defaultFrameDelayNs, info.flags};
  if (file_.WriteRecord(kCrvImageRecord, &image, sizeof(image)) != 0) return E_FAIL;
  for (uint32_t l = 0; l < info.layerCount; ++l) {
    CrvLayerRecord layer{};
    answer = source->GetLayerInfo(l, &layer);
    if (FAILED(answer)) return answer;
    // Guarantees a terminated name in the file, whatever the source put into the last place.
    layer.name[LayerInfo::kNameLength - 1] = 0;
    if (file_.WriteRecord(kCrvLayerRecord, &layer, sizeof(layer)) != 0) return E_FAIL;
  }
  answer = WriteCells(source, info, format, static_cast<uint32_t>(stride * info.height));
  if (FAILED(answer)) return answer;
  // The index and the final header go out now: the host ignores Close's answer.
  if (file_.Close() != 0) return E_FAIL;
  source->Progress(1.0f);
  return S_OK;
}
