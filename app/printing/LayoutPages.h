// The print layout of a document kind as the page setup dialog shows it: a
// child page over the dialog's placeholder that loads a kind's layout, saves
// what the user set back into it, and tells the dialog of every change with
// WM_NOTIFY code -1, so that the sample page is drawn again.
#pragma once

#include <cstdint>

#include "app/printing/PrintLayout.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/core/dialogs/Dialog.h"
#include "pluginhost/ui/panes/LengthPane.h"
#include "views/documents/DocKinds.h"

class LayoutPage : public Dialog {
 public:
  // In place of the placeholder, with its id.
  Status Create(HWND parent, UINT placeholderId);

 protected:
  explicit LayoutPage(UINT templateId) : m_templateId(templateId) {}
  void Changed();
  bool m_updating = false;

 private:
  UINT m_templateId;
};

class BitmapLayoutPage final : public LayoutPage {
 public:
  static constexpr UINT kTemplate = 227;
  static constexpr int kSpecifySize = 1408;
  static constexpr int kFitToPage = 1409;
  static constexpr int kKeepAspect = 1014;
  static constexpr int kWidth = 1413;
  static constexpr int kHeight = 1414;
  static constexpr int kPrintTitle = 1415;
  static constexpr int kWidthLabel = 1417;
  static constexpr int kHeightLabel = 1418;

  // The image whose proportions the kept aspect ratio follows.
  explicit BitmapLayoutPage(PixelSize image);
  void Load(const DocBitmapType& type);
  // Everything but the two options the dialog itself shows.
  void Save(DocBitmapType& type) const;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Show();
  void ShowSizeMode(bool fit);
  void Follow(bool widthEdited);

  PixelSize m_image;
  DocBitmapType m_type;
  LengthPane m_width;
  LengthPane m_height;
};

class AnimLayoutPage final : public LayoutPage {
 public:
  static constexpr UINT kTemplate = 228;
  static constexpr int kFrameInformation = 1014;
  static constexpr int kPerRow = 1410;
  static constexpr int kHorizontal = 1411;
  static constexpr int kVertical = 1412;

  AnimLayoutPage();
  void Load(const DocAnimationType& type);
  void Save(DocAnimationType& type) const;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Show();

  DocAnimationType m_type;
  NumEdit m_perRow;
  LengthPane m_horizontal;
  LengthPane m_vertical;
};
