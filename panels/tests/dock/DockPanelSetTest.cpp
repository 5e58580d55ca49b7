// The panel set in a frame with the docking system: the first start's
// layout, and later starts that restore what was stored, started over in
// one process on the same registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/lists/GridCtl.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "framework/core/settings/SettingsKey.h"
#include "framework/core/windows/ModuleContext.h"
#include "imaging/document/CurrentColors.h"
#include "panels/dock/DockPanelSet.h"
#include "panels/dock/ColorChooserPanel.h"
#include "panels/dock/LayersPanel.h"
#include "panels/dock/PluginPanel.h"
#include "panels/tests/helpers/RecordingColorsHost.h"
#include "platform/registry.h"

namespace {

// Fills the panel set's need for a submitter and drops everything, as no test here edits a layer.
class NoSubmitter : public LayerAttributesSubmitter {
 public:
  void SubmitLayerAttributes(Document&, LayerAttributesParams*, UINT, UINT) override {}
  void ReplacePlayedData(DocData*, DocData*) override {}
};

// One start of the program's frame with its panels; the end stores the
// placements as the program's shutdown does.
class PanelRun {
 public:
  // The order counts: the frame window, its client area and status bar, then docking, and the
  // panels last, as they are placed into the docking sites. Failures are reported with EXPECT
  // because the ASSERT macros return from the function and cannot be used in a constructor.
  explicit PanelRun(TestApplication& app) : app_(app) {
    EXPECT_EQ(frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 1024, 768, HWND(),
                           nullptr, 0),
              0u);
    app_.application().SetMainFrame(&frame);
    EXPECT_EQ(client.Create(0xFF00), 0u);
    frame.SetClient(&client);
    frame.SetStatusBar(&status);
    frame.SetDockingFactory(&factory);
    EXPECT_EQ(frame.CreateDocking(&factory), 0u);
    frame.RecalcLayout();
    panels.Create(colors, submitter);
    PumpMessages();
  }
  ~PanelRun() {
    // Placements are stored while the panels still exist; after Destroy there would be nothing
    // left to store. The application lets go of the frame at the end because the frame is a member
    // and dies with this object.
    frame.SaveDockWindows();
    panels.Destroy();
    frame.CloseFrame();
    app_.application().SetMainFrame(nullptr);
    PumpMessages();
  }
  // Usable only while the panels exist: after Destroy the lookup gives null, which this would
  // dereference.
  DockPanel& Panel(PanelId id) { return *panels.Get(id); }
  PageHld* Holder(PanelId id) { return Panel(id).GetHolder(); }
  uint32_t HolderSite(PanelId id) {
    PageHld* holder = Holder(id);
    // A panel without a holder gives a value that matches no expected site, so the comparison
    // fails instead of the test crashing.
    return holder ? holder->GetSiteKind() : 0xFFFFFFFFu;
  }

  TestApplication& app_;
  CommandFrame frame;
  MDIClient client;
  RecordingStatusBar status;
  DockingFactory factory;
  RecordingColorsHost colorsHost;
  // Needs colorsHost built before it. The panels are declared after everything they were given, so
  // they are destroyed first.
  CurrentColors colors{colorsHost, ColorValue::From32(0xFF000000u), ColorValue::From32(0xFFFFFFFFu),
                       CurrentColors::kOutline};
  NoSubmitter submitter;
  DockPanelSet panels;
};

// Holds what lasts across several starts: the application object, the settings and the window
// classes. Whatever belongs to a single start is in PanelRun.
class DockPanelSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1280, 1024);
    settings.Load("CorvTest");
    ASSERT_EQ(GridCtl::RegisterClass(), 0u);
    ASSERT_EQ(CtlColCl::RegisterClass(), 0u);
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    ASSERT_EQ(RegisterWindowClass("PKFLOAT", CS_DBLCLKS, COLOR_BTNFACE, 0, 32512, 0, &Window::CommonWndProc), 0u);
    ASSERT_EQ(StaticImageCtl::RegisterClass(TRUE), 0u);
  }
  void TearDown() override {
    // Comes before any cleanup, while the state of a failed test is still there.
    KeepDesktopOnFailure();
    UnregisterWindowClass("PKFLOAT");
    StaticImageCtl::UnregisterClass();
    GridCtl::UnregisterClass();
    CtlColCl::UnregisterClass();
    CtlSwatch::UnregisterClass();
  }
  // Forgets the stored placement of one panel.
  static void ForgetPlacement(const char* title) {
    std::string path = std::string(kSettingsRoot) + ModuleContext::Get()->GetRegistryKey().c_str() +
                       "\\DockWin.Hidden\\" + title;
    // Deleting a key that does not exist is an error too, so a misspelt title or a placement that
    // was never stored fails here.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()), ERROR_SUCCESS);
  }
  TestApplication app;
  FrameSettings settings;
};

TEST_F(DockPanelSetTest, TheFirstStartPlacesFiveAndHidesThreeAndLaterStartsRestore) {
  {
    // The braces mark one start: at the closing one the destructor stores the placements that the
    // next start reads.
    PanelRun run(app);
    // The last field names a panel that must sit in the same holder; a panel naming itself makes
    // that comparison trivially true. Swatches and Color Chooser share the Color Editor's holder
    // on the right, and Tool shares Brush's floating one. The Color Editor has its holder although
    // it is hidden.
    struct Case {
      PanelId id;
      bool shown;
      uint32_t holderSite;
      PanelId holderOf;
    };
    const Case cases[] = {
        {PanelId::kLayers, true, kSiteRight, PanelId::kLayers},
        {PanelId::kColorEditor, false, kSiteRight, PanelId::kColorEditor},
        {PanelId::kSwatches, true, kSiteRight, PanelId::kColorEditor},
        {PanelId::kColorChooser, true, kSiteRight, PanelId::kColorEditor},
        {PanelId::kBrush, true, kSiteFloating, PanelId::kBrush},
        {PanelId::kTool, true, kSiteFloating, PanelId::kBrush},
    };
    for (const Case& c : cases) {
      // Comparing with FALSE turns the BOOL into a plain bool, so any nonzero value counts as
      // shown.
      EXPECT_EQ(run.Panel(c.id).IsShown() != FALSE, c.shown) << static_cast<int>(c.id);
      EXPECT_EQ(run.HolderSite(c.id), c.holderSite) << static_cast<int>(c.id);
      EXPECT_EQ(run.Holder(c.id), run.Holder(c.holderOf)) << static_cast<int>(c.id);
    }
    // The right side has two holders, not one with all four panels as pages.
    EXPECT_NE(run.Holder(PanelId::kLayers), run.Holder(PanelId::kColorEditor));
    // The Layers panel holds its list above its attributes pane.
    auto& layers = dynamic_cast<LayersPanel&>(run.Panel(PanelId::kLayers));
    ASSERT_TRUE(layers.List().GetHandle());
    ASSERT_TRUE(layers.Pane().GetHandle());
    RECT list{}, pane{};
    GetWindowRect(layers.List().GetHandle(), &list);
    GetWindowRect(layers.Pane().GetHandle(), &pane);
    EXPECT_LE(list.bottom, pane.top);
    EXPECT_GT(list.bottom - list.top, 0);
    SaveDesktopPng((std::filesystem::temp_directory_path() / "panels-dock-set.png").c_str());
    // The Color Chooser listens: its shade picker follows the current colour.
    auto& chooser = dynamic_cast<ColorChooserPanel&>(run.Panel(PanelId::kColorChooser));
    run.colors.StoreOutline(ColorValue::From32(0xFF204060u));
    // The change is stored and then announced; the picker has to have the colour when Notify
    // returns, as no messages are pumped in between.
    run.colors.Notify();
    EXPECT_EQ(chooser.Cylinders().Lower().BaseColor().Channels32(), 0xFF204060u);
    // Each tool slot's panel holds the container its plug-in's page goes into.
    const std::tuple<ToolSlots::Slot, PanelId, int> slots[] = {{ToolSlots::kTool, PanelId::kTool, 1113},
                                                               {ToolSlots::kBrush, PanelId::kBrush, 1027},
                                                               {ToolSlots::kOutline, PanelId::kOutline, 1043},
                                                               {ToolSlots::kFill, PanelId::kFill, 1043}};
    for (const auto& [slot, id, container] : slots) {
      PluginPanel* panel = run.panels.ToolSlotPanel(slot);
      // The cast brings both pointers to the base type, so they compare as the same object.
      ASSERT_EQ(static_cast<DockPanel*>(panel), &run.Panel(id)) << slot;
      // Outline and Fill use the same container id, 1043. That works because GetDlgItem searches
      // only the children of the panel it is given.
      EXPECT_TRUE(GetDlgItem(panel->GetHandle(), container)) << slot;
    }
    // With the Color Editor above, these are the three hidden at the first start.
    EXPECT_FALSE(run.Panel(PanelId::kOutline).IsShown());
    EXPECT_FALSE(run.Panel(PanelId::kFill).IsShown());
    // Shown now, they are stored shown.
    for (PanelId id : {PanelId::kColorEditor, PanelId::kOutline, PanelId::kFill}) run.Panel(id).Show(TRUE);
    PumpMessages();
  }
  {
    // Nothing is shown by hand in this start, so what is visible was restored from the first one's
    // end.
    PanelRun run(app);
    for (PanelId id : {PanelId::kColorEditor, PanelId::kOutline, PanelId::kFill, PanelId::kLayers}) {
      EXPECT_TRUE(run.Panel(id).IsShown()) << static_cast<int>(id);
    }
    // Being shown and stored does not part the two: they come back as pages of one holder.
    EXPECT_EQ(run.Holder(PanelId::kFill), run.Holder(PanelId::kOutline));
  }
  // Without its own placement one of the three starts hidden again, alone.
  ForgetPlacement("Outline");
  {
    // The placement had to be removed between two starts, since a start that is still running
    // would store it again at its end.
    PanelRun run(app);
    EXPECT_FALSE(run.Panel(PanelId::kOutline).IsShown());
    // The other two keep their stored state, so the default for a first start applies to each
    // panel by itself.
    EXPECT_TRUE(run.Panel(PanelId::kFill).IsShown());
    EXPECT_TRUE(run.Panel(PanelId::kColorEditor).IsShown());
  }
}

// Panels listen to the current colours, and a listener left behind would be called here after its
// panel was destroyed. The run's destructor calls Destroy again, so a second call has to do no
// harm.
TEST_F(DockPanelSetTest, ColoursChangingAfterThePanelsWentReachNoPanel) {
  PanelRun run(app);
  run.panels.Destroy();
  run.colors.StoreOutline(ColorValue::From32(0xFF204060u));
  run.colors.Notify();
  EXPECT_EQ(run.panels.Get(PanelId::kOutline), nullptr);
}

}  // namespace
