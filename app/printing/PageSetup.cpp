/*
 * Runs the system page setup dialog on working copies of the printer's layouts and margins, and
 * writes them back only when the dialog returns confirmed. Run builds the layout page for the
 * document's kind and sends its own pointer along as custom data; SetupHook stores it in the
 * dialog window at WM_INITDIALOG, and both hooks find it there afterwards. A change in the dialog
 * invalidates the sample control, the repaint reaches PaintHook, and that reads the controls into
 * the copies before the sample is drawn by the printing code itself.
 */
#include "app/printing/PageSetup.h"

#include "app/printing/PrintPages.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "pluginhost/ui/panes/ValuePane.h"

namespace {

// Thousandths of an inch is also the unit of PageMargins, so margins go in and out of the dialog
// unconverted.
constexpr DWORD kSetupFlags = PSD_INTHOUSANDTHSOFINCHES | PSD_SHOWHELP | PSD_ENABLEPAGESETUPHOOK |
                              PSD_ENABLEPAGESETUPTEMPLATE | PSD_ENABLEPAGEPAINTHOOK;

PageSetup* SetupOf(HWND window) { return reinterpret_cast<PageSetup*>(GetWindowLongPtrA(window, DWLP_USER)); }

// Four zeros count as no margins set yet: PSD_MARGINS then stays off and the dialog starts with
// margins of its own choice.
bool AnyMargin(const PageMargins& margins) {
  return margins.left != 0 || margins.top != 0 || margins.right != 0 || margins.bottom != 0;
}

void InvalidateSample(HWND window) { InvalidateRect(GetDlgItem(window, kPageSampleControl), nullptr, TRUE); }

}  // namespace

PageMargins MarginsOf(const RECT& rect) { return PageMargins{rect.left, rect.top, rect.right, rect.bottom}; }

int PageSetup::Run(HWND owner, DocKind kind, DocData& content, const String& title, PageSetupDialog dialog) {
  m_kind = kind;
  m_content = &content;
  m_title = title;
  // The controls and the sample work on these copies, so a cancelled dialog leaves the printer's
  // layouts and margins as they were.
  m_bitmap = m_printer.bitmapType;
  m_animation = m_printer.animationType;
  m_margins = m_printer.margins;
  const PixelSize image{static_cast<int32_t>(content.Info().width), static_cast<int32_t>(content.Info().height)};
  if (kind == DocKind::kAnimation) {
    // Just one of the two pages exists during a run, and the hooks tell the kind by which pointer
    // is set. The values are loaded here, while the window is created later, in OnInitDialog.
    m_animationPage = std::make_unique<AnimLayoutPage>();
    m_animationPage->Load(m_animation);
  } else {
    m_bitmapPage = std::make_unique<BitmapLayoutPage>(image);
    m_bitmapPage->Load(m_bitmap);
  }
  PAGESETUPDLGA setup{};
  setup.lStructSize = sizeof setup;
  setup.hwndOwner = owner;
  setup.hDevMode = m_handles.devMode;
  setup.hDevNames = m_handles.devNames;
  setup.Flags = kSetupFlags | (AnyMargin(m_margins) ? PSD_MARGINS : 0);
  setup.rtMargin = RECT{m_margins.left, m_margins.top, m_margins.right, m_margins.bottom};
  setup.hInstance = ModuleInstance();
  setup.lCustData = reinterpret_cast<LPARAM>(this);
  setup.lpfnPageSetupHook = &SetupHook;
  setup.lpfnPagePaintHook = &PaintHook;
  setup.lpPageSetupTemplateName = MAKEINTRESOURCEA(static_cast<WORD>(kTemplate));
  const BOOL confirmed = dialog(&setup);
  // The dialog may replace or free the handles it was given, even when cancelled, so they are
  // taken back on both paths; the old values could be dangling.
  m_handles.devMode = setup.hDevMode;
  m_handles.devNames = setup.hDevNames;
  if (confirmed) {
    // The margins come from the dialog's final answer, not from m_margins, which holds those of
    // the last sample drawn.
    m_printer.margins = MarginsOf(setup.rtMargin);
    if (kind == DocKind::kAnimation) {
      m_printer.animationType = m_animation;
    } else {
      m_printer.bitmapType = m_bitmap;
    }
    // The two options belong to both kinds.
    const DocTypeLayout own = kind == DocKind::kAnimation ? m_animation.layout : m_bitmap.layout;
    for (DocTypeLayout* layout : {&m_printer.bitmapType.layout, &m_printer.animationType.layout}) {
      layout->firstOption = own.firstOption;
      layout->secondOption = own.secondOption;
    }
  }
  // The pages may go only now, after the dialog has returned, since its hooks use them until then.
  m_bitmapPage.reset();
  m_animationPage.reset();
  m_content = nullptr;
  return confirmed ? 1 : 0;
}

void PageSetup::OnInitDialog(HWND window) {
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  LayoutPage* page = m_bitmapPage ? static_cast<LayoutPage*>(m_bitmapPage.get()) : m_animationPage.get();
  // Without its layout the dialog would set up half a page: it closes as cancelled.
  if (!page || page->Create(window, kLayoutPage) != kStatusOk) {
    // Posted, not sent, so that the dialog finishes initialising before it handles the cancel.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  const DocTypeLayout& layout = m_bitmapPage ? m_bitmap.layout : m_animation.layout;
  CheckDlgButton(window, kCenter, layout.firstOption != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window, kBanded, layout.secondOption != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void PageSetup::Take(HWND window) {
  DocTypeLayout& layout = m_bitmapPage ? m_bitmap.layout : m_animation.layout;
  layout.firstOption = IsDlgButtonChecked(window, kCenter) == BST_CHECKED ? 1 : 0;
  layout.secondOption = IsDlgButtonChecked(window, kBanded) == BST_CHECKED ? 1 : 0;
  if (m_bitmapPage) m_bitmapPage->Save(m_bitmap);
  if (m_animationPage) m_animationPage->Save(m_animation);
}

UINT_PTR CALLBACK PageSetup::SetupHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* setup = reinterpret_cast<PageSetup*>(reinterpret_cast<const PAGESETUPDLGA*>(lParam)->lCustData);
    setup->OnInitDialog(window);
    return TRUE;
  }
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while the pointer is still null; they
  // are left to the dialog.
  PageSetup* setup = SetupOf(window);
  if (!setup) return 0;
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != static_cast<UINT_PTR>(kLayoutPage) || header->code != kPaneChanged) return 0;
    InvalidateSample(window);
    return 1;
  }
  // Centring moves the picture in the sample. Banding does not alter a preview, so its check box
  // needs no redraw.
  if (message == WM_COMMAND && LOWORD(wParam) == kCenter) {
    InvalidateSample(window);
  } else if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // The dialog itself checks the margins and ends; until it does nothing is kept.
    setup->Take(window);
  }
  return 0;
}

UINT_PTR CALLBACK PageSetup::PaintHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PageSetup* setup = SetupOf(window);
  if (!setup || !setup->m_content) return 0;
  // This message opens each repaint of the sample. The margins and printer handles are kept for
  // the drawing message that follows, and returning 0 lets the painting go on.
  if (message == WM_PSD_PAGESETUPDLG) {
    const auto* current = reinterpret_cast<const PAGESETUPDLGA*>(lParam);
    setup->Take(window);
    setup->m_margins = MarginsOf(current->rtMargin);
    setup->m_sampleMode = current->hDevMode;
    setup->m_sampleNames = current->hDevNames;
    return 0;
  }
  if (message != WM_PSD_GREEKTEXTRECT) return 0;
  setup->DrawSample(HDC(static_cast<uint32_t>(wParam)), *reinterpret_cast<const RECT*>(lParam));
  // Non-zero tells the dialog that the text area is drawn, so it leaves out its own imitation
  // text.
  return 1;
}

void PageSetup::DrawSample(HDC dc, const RECT& area) {
  // The layout depends on the chosen printer's resolution, page and font, so a fresh device
  // context is made for each sample; it is measured, while the drawing goes to the dialog's dc.
  // Without one the sample stays empty.
  const HDC printer = CreatePrinterDC(m_sampleMode, m_sampleNames);
  if (!printer) return;
  const PrintPreviewArea preview{dc, area};
  if (m_kind == DocKind::kAnimation) {
    PrintAnimation(printer, m_title, *m_content, m_animation, m_margins, &preview, nullptr);
  } else {
    PrintBitmap(printer, m_title, *m_content, m_bitmap, m_margins, &preview, nullptr);
  }
  DeleteDC(printer);
}
