// Colours, canvas information, the eyedropper and zoom actions and progress.
#include "app/preferences/FrameSettings.h"
#include "imaging/pixels/ColorValue.h"
#include "platform/errors.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/host/HostFrame.h"
#include "pluginhost/host/UIThreadQueue.h"
#include "pluginhost/surface/DrawSurface.h"

namespace {

// Both tool actions accept buttons from 0 up to this one and refuse a larger number as an invalid
// argument.
constexpr uint32_t kRightButton = 2;

// The tool actions open menus and change the frame, so they run on its thread only.
bool OnUIThread() {
  // With no queue installed every thread counts as the right one, just as SetColor then runs its
  // change directly.
  UIThreadQueue* queue = HostServicesBase::Site().uiThread;
  return !queue || queue->OnOwnerThread();
}

}  // namespace

// Fills one format per call. A non-null out32 wins and out64 is then not looked at, so each getter
// passes null for the format it does not want; with both null the call is refused.
HRESULT DrawSurface::ColorOut(const ColorValue& color, uint32_t* out32, uint16_t* out64) {
  ColorValue converted;
  if (out32) {
    color.To32(converted, ColorType::Rgba8);
    *out32 = converted.Channels32();
    return S_OK;
  }
  if (!out64) return E_INVALIDARG;
  color.To64(converted, ColorType::Rgba16);
  converted.Channels64(out64);
  return S_OK;
}

HRESULT DrawSurface::GetOutlineColor(uint32_t* color) {
  // Without a tool set a default ColorValue is converted instead, so only a null pointer makes the
  // getters fail before the conversion.
  return color ? ColorOut(tools_ ? tools_->outline : ColorValue(), color, nullptr) : E_INVALIDARG;
}
HRESULT DrawSurface::GetOutlineColor64(uint16_t color[4]) {
  return color ? ColorOut(tools_ ? tools_->outline : ColorValue(), nullptr, color) : E_INVALIDARG;
}
HRESULT DrawSurface::GetFillColor(uint32_t* color) {
  return color ? ColorOut(tools_ ? tools_->fill : ColorValue(), color, nullptr) : E_INVALIDARG;
}
HRESULT DrawSurface::GetFillColor64(uint16_t color[4]) {
  return color ? ColorOut(tools_ ? tools_->fill : ColorValue(), nullptr, color) : E_INVALIDARG;
}
HRESULT DrawSurface::GetBackgroundColor(uint32_t* color) {
  return color ? ColorOut(tools_ ? tools_->background : ColorValue(), color, nullptr) : E_INVALIDARG;
}
HRESULT DrawSurface::GetBackgroundColor64(uint16_t color[4]) {
  return color ? ColorOut(tools_ ? tools_->background : ColorValue(), nullptr, color) : E_INVALIDARG;
}

HRESULT DrawSurface::SetColor(uint32_t which, const ColorValue& color) {
  if (!host_) return E_FAIL;
  CurrentColors* colors = &host_->Colors();
  // The task captures the colours' pointer, the selector and the colour by value, so it needs
  // neither this surface nor the caller's colour reference when it runs.
  auto set = [colors, which, color] {
    colors->SetColor(color, which, true);
    // The notification follows the change within the same task, so both happen on the same thread
    // and in this order.
    colors->NotifyAllModes();
  };
  // The colours and their command processor belong to the user-interface thread.
  if (UIThreadQueue* queue = HostServicesBase::Site().uiThread) {
    queue->Run(set);
  } else {
    set();
  }
  return S_OK;
}

HRESULT DrawSurface::SetOutlineColor(const uint32_t* color) {
  // The pointer is tested before it is read, since the conversion dereferences it; the other
  // setters keep the same order.
  return color ? SetColor(CurrentColors::kOutline, ColorValue::From32(*color)) : E_INVALIDARG;
}
HRESULT DrawSurface::SetOutlineColor64(const uint16_t color[4]) {
  return color ? SetColor(CurrentColors::kOutline, ColorValue::From64(color)) : E_INVALIDARG;
}
HRESULT DrawSurface::SetFillColor(const uint32_t* color) {
  return color ? SetColor(CurrentColors::kFill, ColorValue::From32(*color)) : E_INVALIDARG;
}
HRESULT DrawSurface::SetFillColor64(const uint16_t color[4]) {
  return color ? SetColor(CurrentColors::kFill, ColorValue::From64(color)) : E_INVALIDARG;
}
HRESULT DrawSurface::SetBackgroundColor(const uint32_t* color) {
  return color ? SetColor(CurrentColors::kBackground, ColorValue::From32(*color)) : E_INVALIDARG;
}
HRESULT DrawSurface::SetBackgroundColor64(const uint16_t color[4]) {
  return color ? SetColor(CurrentColors::kBackground, ColorValue::From64(color)) : E_INVALIDARG;
}

// Fills the antialias setting, the width and the height. Antialiasing reads 1 without a tool set,
// and both sizes read 0 without content, so FillPath can use the result without checking for
// either.
HRESULT DrawSurface::GetCanvasInfo(uint32_t info[3]) {
  if (!info) return E_FAIL;
  info[0] = 1;
  if (tools_) {
    info[0] = (tools_->toolCategory & kCategorySelection) ? tools_->prefs.selectionAntialias : tools_->prefs.antialias;
  }
  info[1] = content_ ? content_->Info().width : 0;
  info[2] = content_ ? content_->Info().height : 0;
  return S_OK;
}

// Arguments are checked first, then the frame and the thread. A call from another thread fails
// rather than being queued, unlike SetColor.
HRESULT DrawSurface::EyedropperAction(const uint16_t color[4], uint32_t button, uint32_t keys) {
  if (!color || button > kRightButton) return E_INVALIDARG;
  const HostServicesSite& site = Site();
  if (!site.frame || !OnUIThread()) return E_FAIL;
  // The menu needs both the right button and the preference; with the preference off, the right
  // button runs the pick like the other buttons.
  if (button == kRightButton && Preferences().Eyedropper_ContextOnRightClick) {
    site.frame->ShowColorPickMenu(color);
  } else {
    site.frame->RunColorPick(button, keys, color);
  }
  return S_OK;
}

HRESULT DrawSurface::ZoomAction(const POINT* point, uint32_t button, uint32_t keys) {
  if (!point || button > kRightButton) return E_INVALIDARG;
  const HostServicesSite& site = Site();
  if (!site.frame || !OnUIThread()) return E_FAIL;
  if (button == kRightButton && Preferences().ZoomTool_ContextOnRightClick) {
    site.frame->ShowZoomMenu(*point);
  } else {
    site.frame->RunZoom(button, keys, *point);
  }
  return S_OK;
}

// Keeps the total at 1 or more, because Progress divides by it. While the progress is frozen the
// old total stays.
void DrawSurface::SetProgressTotal(uint32_t steps) {
  if (progress_ && !progress_->IsEnabled()) return;
  progressSteps_ = std::max<uint32_t>(steps, 1);
}

Status DrawSurface::ProgressStep(uint32_t step) {
  if (!progress_) return kStatusOk;
  // The step is stored before reporting, because Progress works out its fraction from it.
  progressStep_ = step;
  return SUCCEEDED(Progress(0)) ? kStatusOk : kStatusFailed;
}

HRESULT DrawSurface::Progress(float fraction) {
  if (!progress_) return S_OK;
  // The fraction counts within the current step: step 1 of 4 at 0.5 reports (1 + 0.5) / 4 = 0.375.
  const float done = (static_cast<float>(progressStep_) + fraction) / static_cast<float>(progressSteps_);
  // Any status other than kStatusOk, such as a cancel by the user, becomes E_FAIL, which tells the
  // drawing code to stop.
  return progress_->Report(done) == kStatusOk ? S_OK : E_FAIL;
}

HRESULT DrawSurface::EnableProgress(BOOL on) {
  if (progress_) progress_->SetFrozen(!on);
  return S_OK;
}

HRESULT DrawSurface::IsProgressEnabled(BOOL* on) {
  if (!on) return E_INVALIDARG;
  if (progress_) *on = progress_->IsEnabled() ? TRUE : FALSE;
  return S_OK;
}
