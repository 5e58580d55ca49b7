/*
 * Makes the Current Colors bar and answers its questions about the outline and fill filters.
 * CreateBar hands the bar to its caller and keeps a plain pointer, m_bar, which serves both to
 * refuse a second bar and to forward refreshes. The bar's destructor calls Forget, which clears
 * that pointer, so a new bar can be made afterwards.
 */
#include "app/bars/ColorsBarFactory.h"

#include "platform/gdi.h"
#include "pluginhost/catalog/PluginQuery.h"
#include "pluginhost/contract/ContractIds.h"

namespace {
constexpr uint32_t kNoFilter = 0;
constexpr uint32_t kSolidFilter = 1;
constexpr uint32_t kOtherFilter = 2;
}  // namespace

// Stops listening when the docking lets it go, so the colours never call a
// bar that is gone.
class ColorsBarFactory::ListeningBar final : public CurColorsBar {
 public:
  explicit ListeningBar(ColorsBarFactory& owner) : CurColorsBar(owner), m_owner(owner) {}
  ~ListeningBar() override { m_owner.Forget(this); }

 private:
  ColorsBarFactory& m_owner;
};

ColorsBarFactory::~ColorsBarFactory() {
  if (m_bar) m_colors.RemoveListener(m_bar);
}

std::unique_ptr<IDockWin> ColorsBarFactory::CreateBar(CommandBarKind kind, const CommandBarDescription& description) {
  if (kind != CommandBarKind::CurrentColors || m_bar) return nullptr;
  auto bar = std::make_unique<ListeningBar>(*this);
  // A nonzero result means failure. The bar is then destroyed while m_bar is still null, so Forget
  // ignores it and removes no listener.
  if (bar->Create(description.shown ? TRUE : FALSE, description.column, description.row, description.site)) {
    return nullptr;
  }
  m_bar = bar.get();
  m_colors.AddListener(m_bar);
  return bar;
}

void ColorsBarFactory::Forget(CurColorsBar* bar) {
  if (bar != m_bar) return;
  m_colors.RemoveListener(m_bar);
  m_bar = nullptr;
}

void ColorsBarFactory::UpdateWells() {
  if (m_bar) m_bar->UpdateWells();
}

void ColorsBarFactory::UpdateFilterIcons() {
  if (!m_bar) return;
  m_bar->UpdateOutlineIcon();
  m_bar->UpdateFillIcon();
}

PluginEntry* ColorsBarFactory::FilterEntry(uint32_t which) const {
  // A value of which other than 0 means the fill filter. A choice below 0 or past the catalogue's
  // end gives no entry.
  const int32_t index = which == 0 ? m_choice.outlineFilter : m_choice.fillFilter;
  if (index < 0 || index >= m_catalog.count()) return nullptr;
  return m_catalog.entry(index);
}

uint32_t ColorsBarFactory::FilterState(uint32_t which) {
  const PluginEntry* entry = FilterEntry(which);
  if (!entry) return kNoFilter;
  return IsEqualGUID(entry->clsid, CLSID_BMPDrawCF) ? kSolidFilter : kOtherFilter;
}

bool ColorsBarFactory::FilterBitmap(uint32_t which, HBITMAP* bitmap) {
  *bitmap = HBITMAP();
  const PluginEntry* entry = FilterEntry(which);
  if (!entry || !entry->instance) return false;
  uint32_t categories = 0;
  uint32_t kinds = 0;
  if (FAILED(entry->instance->GetCaps(&categories, &kinds))) return false;
  if (IPluginSettings* settings = QueryPlugin<IPluginSettings>(entry->instance, IID_IPluginSettings)) {
    if (FAILED(settings->GetBitmap(categories, FALSE, bitmap))) *bitmap = HBITMAP();
    settings->Release();
  }
  // Also true with a null bitmap, when the plug-in has no settings interface or GetBitmap fails.
  // False means no entry, no instance or a failed GetCaps.
  return true;
}
