/*
 * Runs the preset pane against a real preset store and an owner whose settings are plain text,
 * then tests its save dialog alone. Each pane test starts from presets A and B, opens the pane and
 * acts through combo and toolbar messages. Commands that open a modal dialog block until it
 * closes, so a ModalScript with the answers is started beforehand, and the steps left over tell
 * how many dialogs really appeared. What was saved is read back through a separate PresetGroup,
 * after the pane is gone.
 */
#include "pluginhost/ui/presets/PresetPane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/base/Memory.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "platform/listcontrols.h"
#include "platform/tests/helpers/ModalScript.h"
#include "pluginhost/ui/presets/DlgSavePresetAs.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

// Seeding, the pane and the read-back all have to use this same group, or they would not see each
// other's presets.
constexpr uint32_t kGroup = 7;
constexpr UINT kPaneId = 1010;

// Settings records are their text; "bad" is one the owner cannot take.
class TextOwner : public PresetOwner {
 public:
  // The block has one byte more than the reported size, for the terminator. The owner keeps no
  // pointer to it, so releasing it is up to the caller.
  Status GetData(void** block, uint32_t* size) override {
    *size = static_cast<uint32_t>(settings.size());
    *block = MemAlloc(settings.size() + 1);
    std::memcpy(*block, settings.c_str(), settings.size() + 1);
    return 0;
  }
  // The text is built from size and needs no terminator in the block. A rejected record returns
  // before settings or applied change, which lets a test tell a refusal from an applied preset.
  Status SetData(const void* block, uint32_t size) override {
    const std::string record(static_cast<const char*>(block), size);
    if (record == "bad") return kStatusFailed;
    settings = record;
    applied.push_back(record);
    return 0;
  }
  std::string settings = "current";
  std::vector<std::string> applied;
};

// Acts on whichever dialog is active when the step runs, so the same helper serves the save dialog
// and the questions that follow it.
void Click(int buttonId) { SendDlgItemMessageA(GetActiveWindow(), buttonId, BM_CLICK, 0, 0); }
constexpr int kYes = DlgMsgBox::kFirstButton;
constexpr int kNo = DlgMsgBox::kFirstButton + 1;

class PresetPaneTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    Store({{"A", "a"}, {"B", "b"}});
  }
  // The group is not loaded first, so Save replaces what the store held: storing Gone and A over
  // the seeded A and B leaves no B. Adding at GetCount() keeps the given order.
  void Store(std::vector<std::pair<std::string, std::string>> presets) {
    PresetGroup group(kGroup, &store);
    for (const auto& [name, data] : presets) {
      group.Add(name.c_str(), data.data(), static_cast<uint32_t>(data.size()), group.GetCount());
    }
    group.Save();
  }
  void Open() {
    pane = std::make_unique<PresetPane>(0, &store);
    // The group and owner are set before Create, so the window has its presets from the start.
    pane->SetOwnerSettings(kGroup, &owner);
    ASSERT_EQ(pane->Create(Holder(), kPaneId), 0u);
    ShowWindow(pane->GetHandle(), SW_SHOW);
    PumpMessages();
  }
  HWND Combo() { return GetDlgItem(pane->GetHandle(), PresetPane::kComboId); }
  std::vector<std::string> Entries() {
    std::vector<std::string> texts;
    // CB_GETLBTEXT takes no buffer size, so an entry must stay below 256 characters.
    char text[256];
    for (LRESULT i = 0; i < SendMessageA(Combo(), CB_GETCOUNT, 0, 0); ++i) {
      SendMessageA(Combo(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.push_back(text);
    }
    return texts;
  }
  LRESULT Selection() { return SendMessageA(Combo(), CB_GETCURSEL, 0, 0); }
  // The user picks an entry of the combo.
  void Choose(int index) {
    // CB_SETCURSEL does not notify the parent, so the pane hears of the choice only through the
    // CBN_SELCHANGE sent next. Index 0 is (Untitled), which puts the first preset at 1.
    SendMessageA(Combo(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(pane->GetHandle(), WM_COMMAND, MAKEWPARAM(PresetPane::kComboId, CBN_SELCHANGE),
                 static_cast<LPARAM>(Combo().value));
  }
  // SendMessageA returns only after the dialogs have closed, so the script must be running before
  // it. Nothing remaining means that every expected dialog was shown and answered.
  void Command(UINT command, std::deque<ModalScript::Step> steps) {
    ModalScript script(std::move(steps));
    script.Start();
    SendMessageA(pane->GetHandle(), WM_COMMAND, command, 0);
    EXPECT_EQ(script.Remaining(), 0u);
  }
  // Types the name, picks the placement and presses Enter. The steps in after answer whatever
  // comes next, such as the question about overwriting. The lambda keeps only the pointer, so name
  // must live until the command returns.
  void SaveAs(const char* name, int placementButton, std::deque<ModalScript::Step> after = {}) {
    std::deque<ModalScript::Step> steps{[name] { InjectText(name); },
                                        [placementButton] { Click(placementButton); },
                                        [] { PressKey(VK_RETURN); }};
    steps.insert(steps.end(), after.begin(), after.end());
    Command(PresetPane::kSaveCommand, std::move(steps));
  }
  // Loads the group afresh, so only presets that reached the store are listed, each as name=data.
  // The tests destroy the pane first to see what it leaves behind.
  std::vector<std::string> Stored() {
    PresetGroup group(kGroup, &store);
    group.Load();
    std::vector<std::string> names;
    for (int32_t i = 0; i < group.GetCount(); ++i) {
      const PresetStoreEntry* entry = group.GetAt(i);
      names.push_back(entry->name.c_str() + std::string("=") +
                      std::string(static_cast<const char*>(entry->data), entry->dataSize));
    }
    return names;
  }
  bool DeleteEnabled() {
    const HWND toolbar = GetDlgItem(GetDlgItem(pane->GetHandle(), PresetPane::kToolbarId), kToolbarControlId);
    return (SendMessageA(toolbar, TB_GETSTATE, PresetPane::kDeleteCommand, 0) & TBSTATE_ENABLED) != 0;
  }

  // The pane holds pointers to store and owner, so both are declared before it and are destroyed
  // after it.
  PresetStore store;
  TextOwner owner;
  std::unique_ptr<PresetPane> pane;
};

TEST_F(PresetPaneTest, StartsOnUntitledWithDeleteDisabledAndAppliesAChoice) {
  Open();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Untitled)", "A", "B"}));
  EXPECT_EQ(Selection(), 0);
  EXPECT_FALSE(DeleteEnabled());
  Choose(2);
  EXPECT_EQ(owner.applied, std::vector<std::string>{"b"});
  EXPECT_TRUE(DeleteEnabled());
  std::string name;
  EXPECT_EQ(pane->GetSelectedName(name), 0u);
  EXPECT_EQ(name, "B");
}

TEST_F(PresetPaneTest, SavesAfterTheCurrentPresetOrAtTheEnd) {
  Open();
  // A is current here, so New lands at index 2, between A and B.
  Choose(1);
  owner.settings = "new";
  SaveAs("New", DlgSavePresetAs::kAfterCurrentId);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Untitled)", "A", "New", "B"}));
  EXPECT_EQ(Selection(), 2);
  owner.settings = "last";
  // New is now current at index 2, yet the end placement ignores that and puts Last at index 4.
  SaveAs("Last", DlgSavePresetAs::kAtEndId);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Untitled)", "A", "New", "B", "Last"}));
  EXPECT_EQ(Selection(), 4);
  pane.reset();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"A=a", "New=new", "B=b", "Last=last"}));
}

TEST_F(PresetPaneTest, AnExistingNameIsOverwrittenOnlyOnYes) {
  Open();
  Choose(1);
  owner.settings = "changed";
  // After No the save ends without a change and A stays selected.
  SaveAs("B", DlgSavePresetAs::kAtEndId, {[] { Click(kNo); }});
  EXPECT_EQ(Selection(), 1);
  SaveAs("B", DlgSavePresetAs::kAtEndId, {[] { Click(kYes); }});
  EXPECT_EQ(Selection(), 2);
  // Overwriting keeps B in its own place, index 2, even though the end placement was picked. The
  // count stays at three: (Untitled), A and B.
  EXPECT_EQ(Entries().size(), 3u);
  pane.reset();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"A=a", "B=changed"}));
}

TEST_F(PresetPaneTest, DeletingTheLastSelectsTheNewLastAndTheOnlyLeavesUntitled) {
  Open();
  // B is the last entry, so its deletion has no successor to select and falls back to A at index
  // 1. Deleting A then leaves only (Untitled), for which Delete is disabled.
  Choose(2);
  Command(PresetPane::kDeleteCommand, {[] { Click(kYes); }});
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Untitled)", "A"}));
  EXPECT_EQ(Selection(), 1);
  EXPECT_TRUE(DeleteEnabled());
  Command(PresetPane::kDeleteCommand, {[] { Click(kYes); }});
  EXPECT_EQ(Entries(), std::vector<std::string>{"(Untitled)"});
  EXPECT_EQ(Selection(), 0);
  EXPECT_FALSE(DeleteEnabled());
  pane.reset();
  EXPECT_TRUE(Stored().empty());
}

TEST_F(PresetPaneTest, AnEditMarksThePresetAndChoosingItAgainRemovesTheMark) {
  Open();
  Choose(1);
  pane->SetModified(TRUE);
  EXPECT_EQ(Entries()[1], "A *");
  EXPECT_TRUE(pane->IsModified());
  std::string name;
  // While the mark is on, the settings no longer equal preset A, so the pane gives no name for
  // them and refuses to select A by name.
  EXPECT_EQ(pane->GetSelectedName(name), kStatusFailed);
  EXPECT_EQ(pane->SelectByName("A"), kStatusFailed);
  EXPECT_EQ(Selection(), 1);
  // Choosing the same entry again still applies it, which is why applied holds a twice.
  Choose(1);
  EXPECT_EQ(Entries()[1], "A");
  EXPECT_EQ(owner.applied, (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(pane->SelectByName("B"), 0u);
  EXPECT_EQ(Selection(), 2);
  // An unknown name is no error: the call succeeds and the selection goes to (Untitled).
  EXPECT_EQ(pane->SelectByName("nothing"), 0u);
  EXPECT_EQ(Selection(), 0);
  EXPECT_TRUE(pane->HasPreset("A"));
  // Names are compared with case.
  EXPECT_FALSE(pane->HasPreset("a"));
}

TEST_F(PresetPaneTest, ARejectedPresetIsKeptOnNoAndDeletedOnYesWithoutASecondQuestion) {
  Store({{"Gone", "bad"}, {"A", "a"}});
  Open();
  {
    ModalScript script({[] { Click(kNo); }});
    script.Start();
    Choose(1);
    EXPECT_EQ(script.Remaining(), 0u);
  }
  EXPECT_EQ(owner.settings, "current");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Untitled)", "Gone", "A"}));
  // The second step must never run. It would fail the test if deleting asked for a confirmation of
  // its own, and one remaining step proves that only the first question came up.
  ModalScript script({[] { Click(kYes); }, [] { ADD_FAILURE() << "a second question"; }});
  script.Start();
  Choose(1);
  EXPECT_EQ(script.Remaining(), 1u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Untitled)", "A"}));
  // The entry that moved into its place is applied.
  EXPECT_EQ(owner.settings, "a");
}

// The buttons are clicked as the user does, and the pane is widened by its
// owner's layout.
TEST_F(PresetPaneTest, TheToolbarsButtonsReachThePaneAndStayAtItsRightEdge) {
  Open();
  const HWND bar = GetDlgItem(pane->GetHandle(), PresetPane::kToolbarId);
  const HWND buttons = GetDlgItem(bar, kToolbarControlId);
  ASSERT_TRUE(buttons);
  const auto clickButton = [buttons](int index) {
    RECT rect{};
    SendMessageA(buttons, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    // TB_GETITEMRECT gives toolbar coordinates, while the click needs screen coordinates, so the
    // centre is converted.
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(buttons, &centre);
    ClickAt(centre.x, centre.y);
  };
  const auto rectIn = [this](HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // Passing 2 points converts both corners of the rectangle from screen to pane coordinates.
    MapWindowPoints(HWND(), pane->GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  RECT client{};
  GetClientRect(pane->GetHandle(), &client);
  RECT placed = rectIn(bar);
  EXPECT_EQ(placed.right, client.right);

  // A preset has to be selected, or the delete button at index 0 would be disabled and the click
  // lost.
  Choose(1);
  // The click is itself a step, so PumpMessages runs the click, the command and its dialog before
  // it returns. The lambdas refer to locals, which stay alive for that long.
  ModalScript remove({[&] { clickButton(0); }, [] { Click(kYes); }});
  remove.Start();
  PumpMessages();
  EXPECT_EQ(remove.Remaining(), 0u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(Untitled)", "B"}));

  owner.settings = "saved";
  ModalScript save({[&] { clickButton(1); }, [] { InjectText("Clicked"); }, [] { PressKey(VK_RETURN); }});
  save.Start();
  PumpMessages();
  EXPECT_EQ(save.Remaining(), 0u);
  EXPECT_TRUE(pane->HasPreset("Clicked"));

  const RECT combo = rectIn(Combo());
  RECT frame{};
  GetWindowRect(pane->GetHandle(), &frame);
  SetWindowPos(pane->GetHandle(), HWND(), 0, 0, frame.right - frame.left + 50, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  // With 50 more pixels the bar moves right at its old width, and the combo takes up the gain: its
  // left edge stays and its right edge moves by 50.
  EXPECT_EQ(rectIn(bar).left, placed.left + 50);
  EXPECT_EQ(rectIn(bar).right - rectIn(bar).left, placed.right - placed.left);
  EXPECT_EQ(rectIn(Combo()).left, combo.left);
  EXPECT_EQ(rectIn(Combo()).right, combo.right + 50);
}

class DlgSavePresetAsTest : public PaneFixture {};

TEST_F(DlgSavePresetAsTest, OkFollowsTheNameAndThePlacementIsRemembered) {
  PresetStore store;
  PresetGroup group(kGroup, &store);
  // The group is never saved, so the dialog has to take its names from the object it is given.
  group.Add("First", "1", 1, 0);
  const auto okEnabled = [] { return IsWindowEnabled(GetDlgItem(GetActiveWindow(), IDOK)) != 0; };
  const auto editSelection = [] {
    // CB_GETEDITSEL packs the start of the selection into the low word and the end into the high
    // word.
    const LRESULT range = SendDlgItemMessageA(GetActiveWindow(), DlgSavePresetAs::kNameId, CB_GETEDITSEL, 0, 0);
    return std::make_pair(LOWORD(range), HIWORD(range));
  };
  // A null typed means that nothing is entered. Names the pane uses for itself and names with its
  // asterisk keep OK disabled, whereas an existing name is allowed, since overwriting is asked
  // about afterwards.
  struct Case {
    const char* what;
    const char* offered;
    const char* typed;
    bool pickFirst;
    bool ok;
    std::string shown;
  } cases[] = {
      {"a marked name is shown without the mark", "Sunset *", nullptr, false, true, "Sunset"},
      {"untitled", "(Untitled)", nullptr, false, false, "(Untitled)"},
      {"empty", "", nullptr, false, false, ""},
      {"a valid name typed after untitled", "(Untitled)", "Dawn", false, true, "Dawn"},
      {"current", "x", "(Current)", false, false, "(Current)"},
      {"an asterisk", "x", "a*b", false, false, "a*b"},
      {"an existing name from the list", "", nullptr, true, true, "First"},
  };
  for (Case& row : cases) {
    SCOPED_TRACE(row.what);
    bool ok = false;
    std::string shown;
    std::pair<WORD, WORD> selection;
    ModalScript script({[&] {
                          // Read before anything is typed, because typing replaces the selected
                          // text: x followed by a*b must show a*b, not xa*b.
                          selection = editSelection();
                          if (row.typed) InjectText(row.typed);
                          if (row.pickFirst) {
                            const HWND combo = GetDlgItem(GetActiveWindow(), DlgSavePresetAs::kNameId);
                            SendMessageA(combo, CB_SETCURSEL, 0, 0);
                            SendMessageA(GetActiveWindow(), WM_COMMAND,
                                         MAKEWPARAM(DlgSavePresetAs::kNameId, CBN_SELCHANGE),
                                         static_cast<LPARAM>(combo.value));
                          }
                        },
                        [&] {
                          // Must be read before Escape closes the dialog.
                          ok = okEnabled();
                          PressKey(VK_ESCAPE);
                        }});
    script.Start();
    DlgSavePresetAs dialog(row.offered, group);
    // Escape gives 0 and Enter gives 1. The name can be read after a cancel too.
    EXPECT_EQ(dialog.DoModal(DlgSavePresetAs::kTemplateId, Holder()), 0);
    EXPECT_EQ(ok, row.ok);
    EXPECT_EQ(dialog.GetName(), row.shown);
    if (!row.typed && !row.pickFirst) {
      EXPECT_EQ(selection.first, 0);
      // The whole offered name is selected, for Sunset from 0 to 6, so that typing replaces it.
      EXPECT_EQ(selection.second, row.shown.size());
    }
  }
  // The placement chosen last is preselected next time.
  for (int button : {DlgSavePresetAs::kAfterCurrentId, DlgSavePresetAs::kAtEndId}) {
    uint32_t placement = 99;
    ModalScript choose({[button] { Click(button); }, [] { PressKey(VK_RETURN); }});
    choose.Start();
    DlgSavePresetAs first("Name", group);
    EXPECT_EQ(first.DoModal(DlgSavePresetAs::kTemplateId, Holder()), 1);
    placement = first.GetPlacement();
    EXPECT_EQ(placement, button == DlgSavePresetAs::kAfterCurrentId ? 1u : 0u);
    bool checked = false;
    ModalScript look({[&] {
      checked = IsDlgButtonChecked(GetActiveWindow(), button) == BST_CHECKED;
      PressKey(VK_ESCAPE);
    }});
    look.Start();
    // A second dialog object is used, so the choice has to be kept outside the first. Trying both
    // buttons in turn rules out a fixed default, which could match only one of them.
    DlgSavePresetAs second("Other", group);
    second.DoModal(DlgSavePresetAs::kTemplateId, Holder());
    EXPECT_TRUE(checked);
  }
}

}  // namespace
