/*
 * Keeps a plug-in's page and works on its parameter array, and loads texts and bitmaps from the
 * server's module. The page is owned here, whereas the array is only pointed to and must outlive
 * the core. Values travel from host to array to page in ApplyParams, and from page to array to
 * host in ReportParams.
 */
#include "plugins/server/objects/PluginSettingsCore.h"

#include <vector>

#include "framework/core/base/String.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"
#include "platform/window.h"

bool LoadServerText(uint32_t id, size_t byteLimit, WCHAR* wide, size_t wideChars) {
  std::vector<char> text(byteLimit);
  // A missing or empty string loads as length 0 and counts as failure.
  if (LoadStringA(ModuleInstance(), id, text.data(), static_cast<int>(byteLimit)) <= 0) return false;
  return MultiByteToWide(wide, text.data(), static_cast<int>(wideChars)) > 0;
}

void AdoptHostMainWindow(const HostInfo* info) {
  ModuleContext* module = ModuleContext::Get();
  // The module context may be absent, in which case the call has no effect.
  if (info != nullptr && module != nullptr) module->SetFallbackMainWnd(info->mainWindow);
}

HBITMAP LoadServerBitmap(uint32_t id) {
  if (id == 0) return nullptr;
  // Zero width and height without LR_DEFAULTSIZE keep the bitmap's own size.
  return static_cast<HBITMAP>(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(static_cast<WORD>(id)),
                                         IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}

HRESULT PluginSettingsCore::GetNames(PluginNames* names) const {
  if (names == nullptr) return E_INVALIDARG;
  names->Clear();
  // A name id of 0 means no name: the record is cleared and the call succeeds.
  if (nameId_ == 0) return S_OK;
  return LoadServerText(nameId_, PluginNames::kNameLength, names->names[0], PluginNames::kNameLength) ? S_OK : E_FAIL;
}

HRESULT PluginSettingsCore::CreatePage(PluginPage* made, HWND parent) {
  // Takes ownership and deletes any earlier page. Null leaves the held page alone, so a repeated
  // call can still give it a window.
  if (made != nullptr) page_.reset(made);
  if (page_ && dialogId_ != 0 && !page_->Window()) {
    // On failure the page stays held without a window until DestroyPage or a replacement.
    if (FAILED(page_->CreateWindowFrom(dialogId_, parent))) return E_FAIL;
    ShowWindow(page_->Window(), SW_SHOW);
  }
  return S_OK;
}

HRESULT PluginSettingsCore::DestroyPage() {
  if (!page_) return S_OK;
  // The window goes first, while the page object that serves it still exists.
  if (HWND window = page_->Window()) {
    ShowWindow(window, SW_HIDE);
    page_->DestroyWindow();
  }
  page_.reset();
  return S_OK;
}

HRESULT PluginSettingsCore::MovePage(HWND parent) {
  if (!page_ || !page_->Window()) return S_OK;
  RECT client{};
  GetClientRect(parent, &client);
  // The page is placed at the parent's origin and fills its client area.
  SetWindowPos(page_->Window(), nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_SHOWWINDOW | SWP_NOZORDER);
  return S_OK;
}

HRESULT PluginSettingsCore::CopyParams(const ParamValue* values, int32_t count) {
  // The count is compared before the pointer, so a plug-in without parameters accepts null values
  // with count 0.
  if (count != paramCount_) return E_FAIL;
  if (count == 0) return S_OK;
  if (values == nullptr) return E_INVALIDARG;
  for (int32_t n = 0; n < count; ++n) params_[n].Assign(values[n]);
  return S_OK;
}

HRESULT PluginSettingsCore::GetParamCount(int32_t* count) const {
  if (count == nullptr) return E_INVALIDARG;
  *count = paramCount_;
  return S_OK;
}

HRESULT PluginSettingsCore::ReportParams(ParamValue** values, int32_t* count) {
  if (values == nullptr || count == nullptr) return E_INVALIDARG;
  // No page is a success with null and 0, so callers must check the count before reading.
  if (!page_) {
    *values = nullptr;
    *count = 0;
    return S_OK;
  }
  // Reporting changes state: the controls are written into the stored array, whose own address is
  // then returned.
  const HRESULT saved = page_->SaveToParams(params_);
  if (FAILED(saved)) return saved;
  *values = params_;
  *count = paramCount_;
  return S_OK;
}

HRESULT PluginSettingsCore::ApplyParams(const ParamValue* values, int32_t count, BOOL updatePage) {
  const HRESULT copied = CopyParams(values, count);
  if (FAILED(copied) || count == 0) return copied;
  // The page's answer is dropped; once the values are copied the call succeeds.
  if (updatePage && page_) page_->LoadFromParams(params_);
  return S_OK;
}
