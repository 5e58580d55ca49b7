// A frame for the views' tests: it writes down the status texts and the
// bars asked for, answers command states from a table and hands out the
// objects a test gives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/preferences/PreferenceRecords.h"
#include "operations/base/OpDocument.h"
#include "pluginhost/surface/DrawOpParams.h"
#include "views/actions/RecentFilters.h"
#include "views/frame/ViewFrame.h"

// A bar that only remembers what it was made as.
class RecordedBar : public IDockWin {
 public:
  // In the initialisers the name outside the brackets is the member and the one inside is the
  // parameter. The description is copied, so the caller may reuse its own for the next bar, as the
  // frame's test does.
  RecordedBar(CommandBarKind kind, const CommandBarDescription& description)
      : kind(kind), description(description), shown(description.shown) {}

  HWND GetWindow() const override { return nullptr; }
  uint32_t GetDockKind() const override { return kDockKindBar; }
  BOOL IsShown() const override { return shown ? TRUE : FALSE; }
  // Any non-zero value counts as shown, and IsShown turns it back into TRUE.
  void Show(BOOL show) override { shown = show != FALSE; }
  IDockSite* GetSite() const override { return nullptr; }
  // Stays the site asked for at creation, since MoveToSite does nothing.
  uint32_t GetSiteKind() const override { return description.site; }
  uint32_t GetAllowedSites() const override { return kAllSides | kSiteFloating; }
  // The title is the id in digits, for example "5018", so no string resource has to be loaded.
  void GetTitle(String& title) const override { title = std::to_string(description.titleId).c_str(); }
  void MoveToSite(IDockSite*, POINT, double, double, uint32_t, uint32_t) override {}
  void SaveState() override {}
  void RememberRect() override {}
  void ShowDragHint() override {}
  void OnDragEnded() override {}
  BOOL WantsFrameFocus() const override { return FALSE; }

  CommandBarKind kind;
  CommandBarDescription description;
  bool shown;
};

class RecordingViewFrame : public ViewFrame {
 public:
  struct StatusMessage {
    std::string text;
    uint32_t hold;
  };

  // The layout is noted whether or not a relayout is asked for; relayouts counts the calls that
  // asked for one.
  void SetStatusLayout(uint32_t layout, bool relayout) override {
    layouts.push_back(layout);
    relayouts += relayout ? 1 : 0;
  }
  void ShowStatusMessage(const String& text, uint32_t holdMilliseconds) override {
    messages.push_back({text.c_str(), holdMilliseconds});
  }
  // Keeps the latest text and icon, unlike the status messages, which pile up in order.
  void SetToolText(const String& text, uint32_t icon) override {
    toolText = text.c_str();
    toolIcon = icon;
  }

  RenderThread* GetRenderThread() override { return renderThread; }
  CurrentColors& GetCurrentColors() override { return *Given(colors, "colors"); }
  // Copies the position out of the parameters, as the structure belongs to the caller, and then
  // returns whatever status the test chose.
  Status DrawGlyph(IMAGELISTDRAWPARAMS& params, uint32_t glyph) override {
    glyphs.push_back({glyph, params.x, params.y});
    return glyphStatus;
  }
  LayerPanel* GetLayerList() override { return layerList; }
  void FillLayerList(MDIChildWin* window) override { filledLayerLists.push_back(window); }
  // The source is noted before the lookup, so queries for unknown commands are recorded too. A
  // command missing from the table gives kCommandNoAnswer, which differs from a stored state of 0.
  uint32_t GetCommandState(uint32_t command, uint32_t source) override {
    stateSources.push_back(source);
    auto found = commandStates.find(command);
    return found == commandStates.end() ? kCommandNoAnswer : found->second;
  }
  MDIChildWin* GetActiveChild() override { return activeChild; }
  RecentFilters& GetRecentFilters() override { return recentFilters; }
  DocCommandProcessor& GetCommandProcessor() override { return *Given(processor, "processor"); }
  ToolSetHost& GetToolSetHost() override { return *Given(toolSetHost, "toolSetHost"); }
  // The stored reference keeps the parameters alive after the caller lets go of its own. The
  // operation is recorded even when the test makes the answer a failure.
  Status SubmitDrawOp(MDIChildWin& window, const RefPtr<DrawOpParams>& params) override {
    drawOps.push_back({&window, params});
    return drawOpStatus;
  }
  // A kind listed as missing returns null before anything is recorded. Otherwise the plain pointer
  // is stored first and ownership then passes to the caller, so an entry in bars is valid only
  // while the caller keeps its bar.
  std::unique_ptr<IDockWin> CreateCommandBar(CommandBarKind kind, const CommandBarDescription& description) override {
    if (missingBars.count(kind) != 0) return nullptr;
    auto bar = std::make_unique<RecordedBar>(kind, description);
    bars.push_back(bar.get());
    return bar;
  }
  // An unknown id gives an empty reference; find is used so that the lookup adds no entry to the
  // map.
  RefPtr<OpDocument> FindDocumentById(uint32_t id) override {
    auto found = documents.find(id);
    return found == documents.end() ? RefPtr<OpDocument>() : found->second;
  }

  void RunPreferencesSheet(uint32_t startBits) override { preferencesSheetStarts.push_back(startBits); }
  // The caller's options are overwritten only if the test chose some; on a cancel they stay as
  // they were. The owner is recorded either way.
  bool RunInsertOptions(HWND owner, InsertOptions& options) override {
    insertOptionOwners.push_back(owner);
    if (insertOptionsChosen) options = *insertOptionsChosen;
    return insertOptionsChosen.has_value();
  }

  // Recorded.
  std::vector<HWND> insertOptionOwners;
  std::vector<uint32_t> preferencesSheetStarts;
  std::vector<uint32_t> layouts;
  int relayouts = 0;
  std::vector<StatusMessage> messages;
  std::string toolText;
  uint32_t toolIcon = 0;
  struct Glyph {
    uint32_t glyph;
    int x;
    int y;
  };
  std::vector<Glyph> glyphs;
  std::vector<uint32_t> stateSources;
  std::vector<MDIChildWin*> filledLayerLists;
  struct DrawOp {
    // A plain pointer, so a test must not follow it once the window is gone.
    MDIChildWin* window;
    RefPtr<DrawOpParams> params;
  };
  std::vector<DrawOp> drawOps;
  // The bars made, in order; the caller owns them.
  std::vector<RecordedBar*> bars;

  // Given by the test.
  RenderThread* renderThread = nullptr;
  // Left null until a test sets it; GetCurrentColors then ends the program instead of returning,
  // as do the getters for processor and toolSetHost. The render thread, layer list and active
  // child may be null and are returned as such.
  CurrentColors* colors = nullptr;
  Status glyphStatus = 0;
  LayerPanel* layerList = nullptr;
  // Command id to state; filled by the test.
  std::map<uint32_t, uint32_t> commandStates;
  MDIChildWin* activeChild = nullptr;
  RecentFilters recentFilters;
  DocCommandProcessor* processor = nullptr;
  ToolSetHost* toolSetHost = nullptr;
  Status drawOpStatus = 0;
  std::map<uint32_t, RefPtr<OpDocument>> documents;
  // What the insert-options sheet answers; none: the user cancels it.
  std::optional<InsertOptions> insertOptionsChosen;
  // Kinds whose factory is missing: their bars cannot be made.
  std::set<CommandBarKind> missingBars;

 private:
  // The callers return references, so there is no null to hand back, and a fatal gtest assertion
  // cannot be used in a function that returns a value. The failure is therefore reported with the
  // missing part's name, and abort then ends the whole test program.
  template <typename T>
  static T* Given(T* object, const char* name) {
    if (object == nullptr) {
      ADD_FAILURE() << "the test gave the frame no " << name;
      std::abort();
    }
    return object;
  }
};
