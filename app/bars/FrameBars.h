// The main frame's docking and bars: the docking factory with its settings,
// the command bars the views list, the main status bar with the status
// texts written to it, and the host of the dock panels.
#pragma once

#include <array>
#include <memory>

#include "app/bars/CommandBarFactory.h"
#include "app/bars/DockPanelHost.h"
#include "app/bars/MainStatBar.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/core/mdi/MDIFrame.h"
#include "views/bars/CommandBars.h"
#include "operations/progress/ProgressManager.h"
#include "views/status/FrameStatusClock.h"

// The strips' Cancel buttons stop the progress manager's operations.
class ProgressManagerCancel final : public ProgressCancel {
 public:
  explicit ProgressManagerCancel(ProgressManager& manager) : m_manager(manager) {}
  void CancelFileOps() override { m_manager.CancelFileOps(); }
  void CancelToolOps() override { m_manager.CancelToolOps(); }

 private:
  ProgressManager& m_manager;
};

class FrameBars {
 public:
  FrameBars() = default;
  ~FrameBars();
  FrameBars(const FrameBars&) = delete;
  FrameBars& operator=(const FrameBars&) = delete;

  // The stations and the floating site of the frame, with the stored
  // placements and the docking settings.
  Status CreateDocking(MDIFrame& frame);
  // The command bars in the views' order, then the main status bar as the
  // frame's status bar, its texts in the no-document state and its Cancel
  // buttons stopping the manager's operations.
  Status CreateBars(ViewFrame& views, MDIFrame& frame, ProgressManager* progress);
  // Fixed toolbars are made here, the other kinds by their factory.
  std::unique_ptr<IDockWin> CreateCommandBar(CommandBarKind kind, const CommandBarDescription& description);
  // Not owned; a kind without a factory has no bar.
  void SetFactory(CommandBarKind kind, CommandBarFactory* factory);
  // Stores every dock window's placement and lets the bars and the panels
  // go; before the frame frees its docking.
  void Release(MDIFrame& frame);

  // Null before CreateBars.
  StatusTextMan* Texts() { return m_texts.get(); }
  MainStatBar* StatusBar() { return m_status.get(); }
  const CommandBars& Bars() const { return m_bars; }
  DockPanelHost& Panels() { return m_panels; }

 private:
  static constexpr size_t kKindCount = static_cast<size_t>(CommandBarKind::CurrentColors) + 1;

  DockingFactory m_docking;
  CommandBars m_bars;
  std::array<CommandBarFactory*, kKindCount> m_factories{};
  std::unique_ptr<ProgressManagerCancel> m_cancel;
  std::unique_ptr<MainStatBar> m_status;
  FrameStatusClock m_clock;
  std::unique_ptr<StatusTextMan> m_texts;
  DockPanelHost m_panels;
  bool m_pageImages = false;
};
