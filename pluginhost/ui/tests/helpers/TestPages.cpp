// A plug-in module's pages on the host's panes.
#include "pluginhost/ui/tests/helpers/TestPages.h"

#include "platform/notify.h"
#include "platform/window.h"

namespace {

// These carry the page's state from TestPagesRun to TestPagesClose, so one page can be in use at a
// time. PageProc also reads g_host and passes notices on to the default procedure while it is
// null.
IHostUI* g_host = nullptr;
ColorOpacityPane* g_color = nullptr;
FillModePane* g_fill = nullptr;
DlgColorOptions* g_reduction = nullptr;

// Has to equal the code the host's panes put in NMHDR::code, or PageProc would take their edits
// for other notices.
constexpr UINT kPaneChanged = 0xFFFFFFFFu;

// Only the colour and fill panes are relayed from here. The reduction pane is given the host
// itself when it is created and calls it without the page's help.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && g_host) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == kPaneChanged &&
        (header->idFrom == kTestPageColorId || header->idFrom == kTestPageFillId)) {
      g_host->OnChange();
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakePage(HWND parent) {
  // A static local, so the class is registered on the first call only; registering the same name
  // again would fail.
  static const ATOM registered = [] {
    WNDCLASSA type{};
    type.lpfnWndProc = PageProc;
    type.lpszClassName = "TestPluginPage";
    return RegisterClassA(&type);
  }();
  (void)registered;
  const HWND page = CreateWindowExA(0, "TestPluginPage", "", WS_CHILD | WS_VISIBLE, 0, 0, 380, 280, parent, HMENU(),
                                    HINSTANCE(), nullptr);
  // The panes find their places by these ids. With a step of 90 and a height of 80 the tops are 5,
  // 95 and 185, so the last one ends at 265, inside the page's 280.
  const int ids[3] = {kTestPageColorId, kTestPageFillId, kTestPageReductionId};
  for (int i = 0; i < 3; ++i) {
    CreateWindowExA(0, "static", "", WS_CHILD, 5, 5 + i * 90, 360, 80, page, HMENU(ids[i]), HINSTANCE(), nullptr);
  }
  return page;
}

void SetInts(ParamValue* values, int count) {
  for (int i = 0; i < count; ++i) values[i].SetType(kParamInt);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void TestPagesRun(IHostUI* host, HWND parent, TestPageReport* r) {
  // Set before any window is made, so that a notice sent while a pane is being created already
  // finds the host.
  g_host = host;
  r->page = MakePage(parent);
  r->created[0] = host->CreateColorPane(r->page, kTestPageColorId, 0, &g_color);
  r->created[1] = host->CreateFillModePane(r->page, kTestPageFillId, 0x3F, &g_fill);
  uint32_t formats[IHostUI::kColorFormatFlagWords] = {};
  formats[2] = 0x10 | 0x20 | 0x3;
  formats[8] = 0x10 | 0x5;
  r->created[2] = host->CreateColorReductionPane(r->page, kTestPageReductionId, host, formats, 2, &g_reduction);
  host->GetPaneWindow(g_color, &r->windows[0]);
  host->GetPaneWindow(g_fill, &r->windows[1]);
  host->GetPaneWindow(g_reduction, &r->windows[2]);

  // Blue, green, red, alpha in; red, green, blue, alpha out.
  const uint16_t bgra[4] = {0x1000, 0x2000, 0x3000, 0x4000};
  host->SetColor(g_color, bgra);
  host->GetColorParams(g_color, r->colorParams);
  ParamValue disabled[4];
  // The types go in first, then only the integer part of each value is copied, so the flags are
  // not those the host reported.
  SetInts(disabled, 4);
  for (int i = 0; i < 4; ++i) disabled[i].i = r->colorParams[i].i;
  // One cleared flag is enough to disable the whole pane, which HostUIModuleTest checks on its
  // window. The colour read back next shows that the channels survive it.
  disabled[0].enabled = 0;
  r->colorParamsSet = host->SetColorParams(g_color, disabled);
  host->GetColor(g_color, r->colorBack);

  ParamValue fill[5];
  SetInts(fill, 5);
  // Value 0 is the mode and the channels follow, red first: this asks for mode 2 with the first
  // and last channel full.
  fill[0].i.value = 2;
  fill[1].i.value = 0xFFFF;
  fill[4].i.value = 0xFFFF;
  host->SetFillModeParams(g_fill, fill);
  host->GetFillModeParams(g_fill, r->fillParams);
  host->GetFillMode(g_fill, &r->fillMode);

  // The slot takes the address of a pointer, so a local one is aimed at the report's array and the
  // eight values land there directly.
  ParamValue* reduction = r->reductionParams;
  r->reductionRead = host->GetColorReductionParams(g_reduction, &reduction);

  // Its address plays a pointer that the host never handed out.
  int stranger = 0;
  uint16_t channels[4];
  HWND window{};
  ParamValue values[8];
  ParamValue* valuesOut = values;
  ColorOpacityPane* none = nullptr;
  // Numbers the refusals in call order, and the test prints that number on a mismatch. The twelve
  // calls fill refused exactly, so another call needs a larger array.
  int n = 0;
  r->refused[n++] = host->GetColor(reinterpret_cast<ColorOpacityPane*>(&stranger), channels);
  // A live pane, but of the wrong kind for this slot.
  r->refused[n++] = host->GetColor(reinterpret_cast<ColorOpacityPane*>(g_fill), channels);
  r->refused[n++] = host->GetColor(g_color, nullptr);
  r->refused[n++] = host->GetColorParams(g_color, nullptr);
  r->refused[n++] = host->SetColorParams(g_color, nullptr);
  r->refused[n++] = host->GetFillModeColor(g_fill, nullptr);
  r->refused[n++] = host->SetFillModeColor(reinterpret_cast<FillModePane*>(g_color), channels);
  r->refused[n++] = host->GetColorReductionParams(reinterpret_cast<DlgColorOptions*>(g_color), &valuesOut);
  r->refused[n++] = host->SetColorReductionParams(g_reduction, nullptr);
  r->refused[n++] = host->CreateColorReductionPane(r->page, 104, host, nullptr, 0, reinterpret_cast<DlgColorOptions**>(&none));
  r->refused[n++] = host->GetPaneWindow(reinterpret_cast<FillModePane*>(&stranger), &window);
  r->refused[n++] = host->CreateFillModePane(r->page, 104, 0, nullptr);
  r->refusedCount = n;
}

// Each pane goes through a slot of another kind. g_color keeps its value after the second call has
// destroyed it, so the last call hands the host a dead pointer and its refusal is the return
// value.
extern "C" __attribute__((visibility("default"))) HRESULT TestPagesClose(IHostUI* host, HRESULT results[3]) {
  results[0] = host->DestroyPane(reinterpret_cast<ColorOpacityPane*>(g_fill));
  results[1] = host->DestroyPane(reinterpret_cast<DlgColorOptions*>(g_color));
  results[2] = host->DestroyPane(reinterpret_cast<FillModePane*>(g_reduction));
  g_host = nullptr;
  return host->DestroyPane(g_color);
}
