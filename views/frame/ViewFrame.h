// What the document windows and views need of the main frame: the status
// texts, the render thread, the current colours, the handle glyphs, the
// Layers panel's list, the command states, the active document window, the
// recent-filter history, the command processor, tool-set capture, the
// submission of a stroke's draw operation, the command bars it makes, and
// the documents by id.
// The main frame implements it.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "framework/core/mdi/DockHost.h"
#include "platform/controls.h"
#include "views/frame/CommandBarDescription.h"

class CurrentColors;
class DocCommandProcessor;
class DrawOpParams;
struct InsertOptions;
class LayerPanel;
class MDIChildWin;
class OpDocument;
class RecentFilters;
class RenderThread;
class ToolSetHost;

// Pane layouts of the main status bar.
constexpr uint32_t kStatusLayoutBitmap = 0;
constexpr uint32_t kStatusLayoutAnimation = 1;
constexpr uint32_t kStatusLayoutNoDocument = 2;

// Bits of a command state.
constexpr uint32_t kCommandEnabled = 1;
constexpr uint32_t kCommandChecked = 2;
constexpr uint32_t kCommandRadio = 0x40000000;
constexpr uint32_t kCommandNoAnswer = 0x80000000;

// Who asks for a command state.
constexpr uint32_t kStateSourceMenu = 0;
constexpr uint32_t kStateSourceToolbar = 1;
constexpr uint32_t kStateSourceShortcut = 2;

class ViewFrame {
 public:
  // Status texts of the main status bar. A layout change with relayout
  // lays the bar out again at once.
  virtual void SetStatusLayout(uint32_t layout, bool relayout) = 0;
  // The message area's temporary text, held for the given time.
  virtual void ShowStatusMessage(const String& text, uint32_t holdMilliseconds) = 0;
  // The cursor and tool pane, with the resource id of its icon.
  virtual void SetToolText(const String& text, uint32_t icon) = 0;

  // Null while it is not running: before start-up ends and late in shutdown.
  virtual RenderThread* GetRenderThread() = 0;
  virtual CurrentColors& GetCurrentColors() = 0;
  // Draws handle glyph n with the caller's parameters; 0x40002 when it cannot.
  virtual Status DrawGlyph(IMAGELISTDRAWPARAMS& params, uint32_t glyph) = 0;
  // Null when the frame has no layer list.
  virtual LayerPanel* GetLayerList() = 0;
  // The layer list shows the window's layers (none: it empties).
  virtual void FillLayerList(MDIChildWin* window) = 0;
  // kCommandNoAnswer when no command-state provider is registered.
  virtual uint32_t GetCommandState(uint32_t command, uint32_t source) = 0;
  // The active MDI child, whichever kind it is; null without one.
  virtual MDIChildWin* GetActiveChild() = 0;
  virtual RecentFilters& GetRecentFilters() = 0;
  virtual DocCommandProcessor& GetCommandProcessor() = 0;
  // What a stroke's tool set captures: the current plug-ins and colours.
  virtual ToolSetHost& GetToolSetHost() = 0;
  // A tool's finished stroke, submitted as the draw operation on the
  // window's document.
  virtual Status SubmitDrawOp(MDIChildWin& window, const RefPtr<DrawOpParams>& params) = 0;
  // A bar in the frame's docking system, made as described; null when it
  // cannot be made, and the bar is left out.
  virtual std::unique_ptr<IDockWin> CreateCommandBar(CommandBarKind kind,
                                                     const CommandBarDescription& description) = 0;
  // The open document with the id, whose lock guards its content; null
  // when none is open.
  virtual RefPtr<OpDocument> FindDocumentById(uint32_t id) = 0;
  // Insert Special's options sheet, modal over the owner; true after OK with
  // the options chosen. A frame without the sheet never inserts.
  virtual bool RunInsertOptions(HWND /*owner*/, InsertOptions& /*options*/) { return false; }
  // The Preferences sheet, opened on the page of the start bits; a frame
  // without the sheet shows nothing.
  virtual void RunPreferencesSheet(uint32_t /*startBits*/) {}

 protected:
  ~ViewFrame() = default;
};
