// The attributes pane under the layer list: blend mode, opacity and tolerance
// of the selected layers. Each change is one layer-attribute operation; while
// a slider moves the change shows live without an undo step, and the release
// takes the live change back before the operation is submitted, so its undo
// step holds the state from before the drag.
#pragma once

#include <cstdint>

#include "framework/controls/fields/SliderField.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/dialogs/Dialog.h"
#include "imaging/document/DocData.h"

class CtlLayer;
class Document;
class LayerAttributesParams;

// What the pane needs of the main frame: submitting operation 2350 on the
// document with its active window's layer selection, and letting the views
// that play one content play another.
class LayerAttributesSubmitter {
 public:
  virtual void SubmitLayerAttributes(Document& document, LayerAttributesParams* params, UINT progressText,
                                     UINT undoName) = 0;
  virtual void ReplacePlayedData(DocData* before, DocData* after) = 0;

 protected:
  ~LayerAttributesSubmitter() = default;
};

class LayerAttributesPane : public Dialog {
 public:
  static constexpr UINT kTemplate = 156;
  enum Control : UINT {
    kBlendList = 1122,
    kOpacityLabel = 1127,
    kOpacitySlider = 1125,
    kOpacityValue = 1181,
    kToleranceLabel = 1129,
    kToleranceSlider = 1132,
    kToleranceValue = 1134,
  };

  LayerAttributesPane(CtlLayer& list, LayerAttributesSubmitter& submitter);

  Status Create(HWND parent);
  void Clear();
  void ShowLayer(uint32_t layer);

  SliderField& Opacity() { return m_opacity; }
  SliderField& Tolerance() { return m_tolerance; }
  bool IsLive() const { return m_live; }

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Document* ListDocument() const;
  void FillBlendList();
  int FindModeItem(uint32_t mode);
  uint32_t ModeOfItem(int item);
  void ShowRows(bool opacity, bool tolerance);
  void SetPercentLabel(UINT label, const SliderField& slider, bool mixed);
  void OnBlendChosen();
  void OnSliderMoved(bool opacity, int32_t percent);
  void OnSliderReleased(bool opacity);

  CtlLayer& m_list;
  LayerAttributesSubmitter& m_submitter;
  SliderField m_opacity;
  SliderField m_tolerance;
  RefPtr<DocData> m_backup;
  bool m_live = false;
};
