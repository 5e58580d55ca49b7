// File > Page Setup: the system page setup dialog in the program's layout
// (dialog 226) with its two options and the document kind's layout page,
// whose sample draws the document as it would print. OK gives the margins
// and both options to both kinds, the layout to the document's kind and the
// printer choice to the application; anything else changes nothing but the
// printer choice the dialog hands back.
#pragma once

#include <memory>

#include "app/dialogs/files/PrintChoice.h"
#include "app/printing/FramePrinter.h"
#include "app/printing/LayoutPages.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "views/documents/DocKinds.h"

using PageSetupDialog = BOOL (*)(PAGESETUPDLGA* setup);

// A dialog's margins rectangle, in thousandths of an inch.
PageMargins MarginsOf(const RECT& rect);

class PageSetup {
 public:
  static constexpr UINT kTemplate = 226;
  static constexpr int kCenter = 1015;
  static constexpr int kBanded = 1016;
  static constexpr int kLayoutPage = 1411;

  PageSetup(FramePrinter& printer, PrinterHandles& handles) : m_printer(printer), m_handles(handles) {}

  // Non-zero for OK.
  int Run(HWND owner, DocKind kind, DocData& content, const String& title, PageSetupDialog dialog);

 private:
  static UINT_PTR CALLBACK SetupHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static UINT_PTR CALLBACK PaintHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND window);
  // The two options and the page's values into the working layout.
  void Take(HWND window);
  void DrawSample(HDC dc, const RECT& area);

  FramePrinter& m_printer;
  PrinterHandles& m_handles;
  DocKind m_kind = DocKind::kBitmap;
  DocData* m_content = nullptr;
  String m_title;
  std::unique_ptr<BitmapLayoutPage> m_bitmapPage;
  std::unique_ptr<AnimLayoutPage> m_animationPage;
  // What OK commits, and what the sample draws meanwhile.
  DocBitmapType m_bitmap;
  DocAnimationType m_animation;
  PageMargins m_margins;
  HGLOBAL m_sampleMode{};
  HGLOBAL m_sampleNames{};
};
