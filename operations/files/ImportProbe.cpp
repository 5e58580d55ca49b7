/*
 * Tries one import filter on a file and hands back its reader when it can describe at least one
 * layer. The steps run in the order create, initialise, open, read the kind, make the page and
 * read the image information, and a failure undoes what was done up to then.
 */
#include "operations/files/ImportProbe.h"

#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"

namespace {

constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001u);

}  // namespace

ImportProbe ProbeImportFilter(PluginCatalog& catalog, int32_t index, const WCHAR* widePath, const uint32_t* eraseFlag,
                              const ProbePage* page, ImageInfo& info, uint32_t& kind,
                              PluginRef<IImportReader>& reader) {
  IImportFilter* made = nullptr;
  if (FAILED(catalog.CreateInstance(index, IID_IImportFilter, reinterpret_cast<void**>(&made))) || !made) {
    return ImportProbe::Skipped;
  }
  PluginRef<IImportFilter> filter;
  filter.Adopt(made);
  if (eraseFlag && FAILED(filter->Init(eraseFlag))) {
    return ImportProbe::Skipped;
  }
  if (FAILED(filter->Open(widePath))) {
    filter->Terminate();
    return ImportProbe::Skipped;
  }
  if (FAILED(filter->GetDocKind(&kind)) || (page && FAILED(filter->CreatePage(page->host, page->parent)))) {
    filter->Close();
    filter->Terminate();
    return ImportProbe::Skipped;
  }
  reader.Adopt(QueryPlugin<IImportReader>(filter.get(), IID_IImportReader));
  info = ImageInfo{};
  // A filter without the reader interface gives E_NOINTERFACE and is skipped like one that refuses
  // the file.
  const HRESULT described = reader ? reader->GetImageInfo(&info) : E_NOINTERFACE;
  if (FAILED(described) || info.layerCount == 0) {
    reader.Reset();
    if (page) filter->DestroyPage();
    filter->Close();
    filter->Terminate();
    // Only the "not implemented" answer stops the caller's search; a successful description with
    // zero layers is merely Skipped.
    return described == kNotImplemented ? ImportProbe::Unsupported : ImportProbe::Skipped;
  }
  return ImportProbe::Accepted;
}
