// The attributes pane under a layer list on real windows: the mixed state,
// live slider drags taken back before the one operation is submitted, and
// the stored opacities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/params/LayerParams.h"
#include "panels/dock/LayerAttributesPane.h"
#include "panels/lists/CtlLayer.h"
#include "panels/tests/helpers/PanelFixture.h"
#include "platform/listcontrols.h"
#include "views/documents/Document.h"

namespace {

// CtlLayer::Create takes an owner to call back. These callbacks do nothing, so a selection made in
// the list does not travel on to the pane by this route, and the tests call the pane's ShowLayer
// themselves.
class NoOwner : public LayerListOwner {
 public:
  void UpdateControls() override {}
  void ShowLayer(uint32_t) override {}
  HWND PanelWindow() override { return HWND(); }
};

// Stands in for the code that runs the operation. It writes down each call and applies nothing, so
// after a submit the layers still hold whatever the pane left in them.
class RecordingSubmitter : public LayerAttributesSubmitter {
 public:
  struct Submitted {
    uint32_t mask;
    uint32_t mode;
    double opacity;
    UINT progress;
    UINT undo;
    uint16_t opacityAtSubmit;  // layer 1 of the document's content then
  };
  void SubmitLayerAttributes(Document& document, LayerAttributesParams* params, UINT progress, UINT undo) override {
    // The opacity is read during the call, because a later look at the document could not tell
    // whether the pane put the old content back before or after submitting.
    submitted.push_back({params->changeMask, params->blendMode, params->opacity, progress, undo,
                         document.Data()->Layer(1).blend.opacity16});
  }
  void ReplacePlayedData(DocData*, DocData*) override { ++replaced; }
  std::vector<Submitted> submitted;
  int replaced = 0;
};

class LayerAttributesPaneTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    ASSERT_EQ(list.Create(&host, &owner, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 280, 200, 7), 0u);
    ASSERT_EQ(pane.Create(host.GetHandle()), 0u);
    SetWindowPos(pane.GetHandle(), HWND(), 0, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    RefPtr<DocData> data = Content(3, 1, 20, 10, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF808080u; });
    // Layer 1 alone differs: 32768 of 65535 is 50%, the other two are at 100%. Only the 16-bit
    // value is set here.
    const uint16_t opacities[3] = {65535, 32768, 65535};
    for (int32_t layer = 0; layer < 3; ++layer) {
      data->Layer(layer).blend = FullOpacityBlend(11);
      data->Layer(layer).blend.opacity16 = opacities[layer];
    }
    document = Open<DocBitmap>(data.Get(), RECT{0, 0, 300, 200});
    ASSERT_EQ(list.Fill(&WindowOf(*document), true), 0u);
  }
  // The pane holds a reference to the list, so its window goes first. The document is released
  // before the base fixture takes the frame down.
  void TearDown() override {
    pane.Destroy();
    list.Destroy();
    document = nullptr;
    PanelFixture::TearDown();
  }
  // The list gets the selection before the pane is told to show, since ShowLayer is handed only
  // the current layer and the other selected layers are known to the list alone.
  void SelectLayers(std::initializer_list<uint32_t> layers, int32_t current) {
    FrameLayerSelection selection;
    for (uint32_t layer : layers) selection.AddLayer(layer);
    selection.SetCurrentLayer(current);
    list.SetLayerSelection(selection);
    pane.ShowLayer(static_cast<uint32_t>(current));
  }
  std::string Label(UINT id) {
    char text[32] = {};
    GetDlgItemTextA(pane.GetHandle(), static_cast<int>(id), text, sizeof(text));
    return text;
  }
  // Plays one step of a drag without the mouse. The message makes the pane apply the percent live,
  // and SetValue then leaves the slider itself at that percent, where Release needs it.
  void Move(int32_t percent) {
    SendMessageA(pane.GetHandle(), MsgSliderValue, LayerAttributesPane::kOpacitySlider, percent);
    pane.Opacity().SetValue(percent, FALSE, FALSE);
  }
  // Plays the end of a drag. An NMHDR has no room for a value, so the percent that gets submitted
  // is the one the slider holds at this moment.
  void Release() {
    NMHDR header{};
    header.hwndFrom = pane.Opacity().GetHandle();
    header.idFrom = LayerAttributesPane::kOpacitySlider;
    header.code = kSliderDragEnded;
    SendMessageA(pane.GetHandle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }
  const BlendDesc& Blend(int32_t layer) { return document->Data()->Layer(layer).blend; }

  NoOwner owner;
  CtlLayer list;
  RecordingSubmitter submitter;
  // Declared after the list and the submitter, because it is constructed from references to both
  // and must be destroyed before them.
  LayerAttributesPane pane{list, submitter};
  RefPtr<Document> document;
};

TEST_F(LayerAttributesPaneTest, DifferentOpacitiesShowMixedAndOneValueShowsItsPercent) {
  SelectLayers({0, 1}, 1);
  // Layers 0 and 1 are at 100% and 50%, so the label stays empty while the slider takes the value
  // of the current layer, 1.
  EXPECT_EQ(Label(LayerAttributesPane::kOpacityValue), "");
  EXPECT_EQ(pane.Opacity().GetValue(), 50);
  SelectLayers({2}, 2);
  EXPECT_EQ(Label(LayerAttributesPane::kOpacityValue), "100%");
  EXPECT_EQ(SendDlgItemMessageA(pane.GetHandle(), LayerAttributesPane::kBlendList, CB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(pane.GetHandle(), LayerAttributesPane::kOpacitySlider)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(pane.GetHandle(), LayerAttributesPane::kToleranceSlider)));
  // Modes that differ hide both rows and leave the list without a selection.
  document->Data()->Layer(0).blend.mode = 1;
  // Layers 0 and 2 have the same opacity, so the changed mode of layer 0 is the only difference.
  SelectLayers({0, 2}, 2);
  EXPECT_EQ(SendDlgItemMessageA(pane.GetHandle(), LayerAttributesPane::kBlendList, CB_GETCURSEL, 0, 0), -1);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(pane.GetHandle(), LayerAttributesPane::kOpacitySlider)));
}

TEST_F(LayerAttributesPaneTest, ALiveDragIsTakenBackAndSubmittedOnce) {
  SelectLayers({0, 1}, 1);
  struct Step {
    int32_t percent;
    uint16_t opacity16;
    uint8_t opacity8;
  };
  // Both depths are scaled from the percent and rounded: 20% gives 13107 and 51 exactly, while 50%
  // gives 32767.5 and 127.5, which go up to 32768 and 128.
  for (const Step& step : {Step{100, 65535, 255}, Step{50, 32768, 128}, Step{20, 13107, 51}}) {
    Move(step.percent);
    EXPECT_TRUE(pane.IsLive());
    for (int32_t layer : {0, 1}) {
      EXPECT_EQ(Blend(layer).opacity16, step.opacity16) << step.percent;
      EXPECT_EQ(Blend(layer).opacity8, step.opacity8) << step.percent;
    }
    // Layer 2 is not selected, so the drag must leave it alone.
    EXPECT_EQ(Blend(2).opacity16, 65535);
  }
  Release();
  // Three moves end in one operation, which carries the last percent, 20, as the fraction 0.2.
  ASSERT_EQ(submitter.submitted.size(), 1u);
  EXPECT_EQ(submitter.submitted[0].mask, LayerAttributesParams::kOpacity);
  EXPECT_DOUBLE_EQ(submitter.submitted[0].opacity, 0.2);
  EXPECT_EQ(submitter.submitted[0].progress, 5400u);
  EXPECT_EQ(submitter.submitted[0].undo, 6448u);
  // The operation starts from the content before the drag, which its undo step keeps.
  EXPECT_EQ(submitter.submitted[0].opacityAtSubmit, 32768);
  // The recorder applied nothing, so layer 0 shows its value from before the drag and not the
  // 13107 of the last move.
  EXPECT_EQ(Blend(0).opacity16, 65535);
  EXPECT_EQ(submitter.replaced, 1);
  EXPECT_FALSE(pane.IsLive());
}

TEST_F(LayerAttributesPaneTest, AReleaseWithoutAMoveSubmitsOnlyADifferentValue) {
  SelectLayers({2}, 2);
  // Layer 2 is already at 100%, so this release has nothing to change. SetValue is used without
  // the slider message, so no live drag is started.
  pane.Opacity().SetValue(100, FALSE, FALSE);
  Release();
  EXPECT_TRUE(submitter.submitted.empty());
  pane.Opacity().SetValue(40, FALSE, FALSE);
  Release();
  ASSERT_EQ(submitter.submitted.size(), 1u);
  EXPECT_DOUBLE_EQ(submitter.submitted[0].opacity, 0.4);
  // A chosen blend mode is one operation too.
  SendDlgItemMessageA(pane.GetHandle(), LayerAttributesPane::kBlendList, CB_SETCURSEL, 5, 0);
  // Windows sends no CBN_SELCHANGE for a selection set by CB_SETCURSEL, so the notification is
  // sent by hand.
  SendMessageA(pane.GetHandle(), WM_COMMAND, MAKEWPARAM(LayerAttributesPane::kBlendList, CBN_SELCHANGE),
               static_cast<LPARAM>(GetDlgItem(pane.GetHandle(), LayerAttributesPane::kBlendList).value));
  ASSERT_EQ(submitter.submitted.size(), 2u);
  EXPECT_EQ(submitter.submitted[1].mask, LayerAttributesParams::kBlendMode);
  EXPECT_EQ(submitter.submitted[1].mode, static_cast<uint32_t>(kBlendMultiply));
}

}  // namespace
