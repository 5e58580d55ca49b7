/*
 * Drives DockPanelHost against a panel set kept in memory: page command ids go in, and panels are
 * shown or hidden in the set. The set makes the panels listed in its made vector, so a test has to
 * fill that before it calls CreateDockPanels. Visibility comes back in an array indexed by command
 * minus kPageCommandFirst, which the tests compare with the panels' own state. Counters in the set
 * show whether repeated create and destroy calls reach it.
 */
#include "app/bars/DockPanelHost.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "views/tests/helpers/RecordingViewFrame.h"

namespace {

class RecordingPanelSet : public FramePanelSet {
 public:
  // Storing under an id replaces a bar already there, so a second call would quietly free the
  // first bars. The counter makes such a call visible.
  void CreateDockPanels() override {
    ++creations;
    for (const DockPanelId id : made) panels[id] = std::make_unique<RecordedBar>(CommandBarKind::Fixed, description);
  }
  void DestroyDockPanels() override {
    ++destructions;
    panels.clear();
  }
  // Looks up with find, since operator[] would add an empty entry for a panel that was never made.
  IDockWin* Panel(DockPanelId id) override {
    const auto found = panels.find(id);
    return found == panels.end() ? nullptr : found->second.get();
  }
  LayerPanel* LayerList() override { return layers; }

  std::vector<DockPanelId> made;
  CommandBarDescription description;
  std::map<DockPanelId, std::unique_ptr<RecordedBar>> panels;
  LayerPanel* layers = nullptr;
  int creations = 0;
  int destructions = 0;
};

constexpr DockPanelId kAll[] = {DockPanelId::Layers, DockPanelId::ColorEditor, DockPanelId::Swatches,
                                DockPanelId::ColorChooser, DockPanelId::Brush, DockPanelId::Tool,
                                DockPanelId::Outline, DockPanelId::Fill};

TEST(DockPanelHostTest, EachPageToggleShowsAndHidesItsOwnPanel) {
  RecordingPanelSet set;
  set.made.assign(std::begin(kAll), std::end(kAll));
  DockPanelHost host;
  host.SetPanelSet(&set);
  host.CreateDockPanels();
  const struct {
    uint32_t command;
    DockPanelId panel;
  } toggles[] = {{14998, DockPanelId::Brush},        {14999, DockPanelId::Outline},
                 {15000, DockPanelId::Fill},         {15001, DockPanelId::ColorChooser},
                 {15002, DockPanelId::ColorEditor},  {15003, DockPanelId::Layers},
                 {15005, DockPanelId::Tool},         {15011, DockPanelId::Swatches}};
  for (const auto& toggle : toggles) {
    SCOPED_TRACE(toggle.command);
    EXPECT_TRUE(host.TogglePage(toggle.command));
    for (const DockPanelId id : kAll) EXPECT_EQ(set.Panel(id)->IsShown() != FALSE, id == toggle.panel);
    // The ids 14998 to 15011 span 14 values, one slot for each: 15003 lands in slot 5. Slots of
    // ids that toggle nothing are not checked.
    std::array<bool, 14> visible{};
    host.PageVisibility(visible);
    for (const auto& other : toggles) {
      EXPECT_EQ(visible[other.command - kPageCommandFirst], other.command == toggle.command);
    }
    // The second toggle hides the panel again, so the next row starts with all panels hidden and
    // its check for a single visible one holds.
    EXPECT_TRUE(host.TogglePage(toggle.command));
    EXPECT_FALSE(set.Panel(toggle.panel)->IsShown());
  }
  // The presets' id and the ids around the toggles are no page toggles.
  for (const uint32_t other : {14997u, 15004u, 15006u, 15012u}) EXPECT_FALSE(host.TogglePage(other));
}

TEST(DockPanelHostTest, APanelThatWasNotMadeIsLeftAloneAndTheSetIsMadeAndReleasedOnce) {
  RecordingPanelSet set;
  set.made = {DockPanelId::Layers};
  DockPanelHost host;
  // True means that the id is a page toggle, not that a panel changed: here there is not even a
  // set to ask.
  EXPECT_TRUE(host.TogglePage(15003));
  EXPECT_EQ(host.LayerList(), nullptr);
  host.SetPanelSet(&set);
  host.CreateDockPanels();
  host.CreateDockPanels();
  EXPECT_EQ(set.creations, 1);
  EXPECT_TRUE(host.TogglePage(14998));
  std::array<bool, 14> visible{};
  // Filled with true so that the slot of the missing Brush panel must be written as false, not
  // merely left alone.
  visible.fill(true);
  host.PageVisibility(visible);
  EXPECT_FALSE(visible[14998 - kPageCommandFirst]);
  EXPECT_TRUE(host.TogglePage(15003));
  EXPECT_TRUE(set.Panel(DockPanelId::Layers)->IsShown());
  host.DestroyDockPanels();
  host.DestroyDockPanels();
  EXPECT_EQ(set.destructions, 1);
}

}  // namespace
