/*
 * Sets up and takes down the frame's docking, command bars and status bar. The docking has to
 * exist before the bars, and Release lets the bars go while the frame still has it. A command bar
 * is asked for by kind: fixed toolbars are built here, and other kinds go to the factory that
 * SetFactory stored, which must be in place by then.
 */
#include "app/bars/FrameBars.h"

#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/core/windows/ModuleContext.h"

namespace {

constexpr int kImageSize = 16;
constexpr int kPageIconSize = 16;

std::unique_ptr<IDockWin> MakeFixedToolbar(const CommandBarDescription& description) {
  ToolbarButtons buttons;
  buttons.bitmapInstance = ModuleInstance();
  buttons.bitmapCount = static_cast<int>(description.imageCount);
  buttons.bitmapId = description.bitmapId;
  buttons.buttons = description.buttons;
  buttons.buttonCount = static_cast<int>(description.buttonCount);
  buttons.bitmapWidth = kImageSize;
  buttons.bitmapHeight = kImageSize;
  auto bar = std::make_unique<DockToolbar>(buttons, FALSE);
  String title;
  title.LoadString(description.titleId);
  if (bar->Create(description.shown ? TRUE : FALSE, description.column, description.row, description.site, title, 0,
                  HWND(), 0, CommandBarDescription::kControlStyle)) {
    return nullptr;
  }
  return bar;
}

}  // namespace

FrameBars::~FrameBars() {
  // Nothing is destroyed when CreateDocking stopped early or the list could not be made.
  if (m_pageImages) PageHld::DestroyPageImageList();
}

Status FrameBars::CreateDocking(MDIFrame& frame) {
  frame.SetDockingFactory(&m_docking);
  if (const Status status = frame.CreateDocking(&m_docking)) return status;
  // The dock panels' tabs share one image list.
  m_pageImages = PageHld::CreatePageImageList(kPageIconSize, kPageIconSize) != HIMAGELIST();
  return 0;
}

Status FrameBars::CreateBars(ViewFrame& views, MDIFrame& frame, ProgressManager* progress) {
  CreateCommandBars(views, m_bars);
  m_status = std::make_unique<MainStatBar>();
  if (const Status status = m_status->Create()) {
    // A status bar that failed to build is dropped, so StatusBar stays null; the command bars
    // already made remain until Release.
    m_status.reset();
    return status;
  }
  if (progress) m_cancel = std::make_unique<ProgressManagerCancel>(*progress);
  m_status->SetCancel(m_cancel.get());
  frame.SetStatusBar(m_status.get());
  m_texts = std::make_unique<StatusTextMan>(*m_status, m_clock);
  m_texts->ShowNoDocument();
  return 0;
}

std::unique_ptr<IDockWin> FrameBars::CreateCommandBar(CommandBarKind kind, const CommandBarDescription& description) {
  if (kind == CommandBarKind::Fixed) return MakeFixedToolbar(description);
  const auto index = static_cast<size_t>(kind);
  CommandBarFactory* factory = index < m_factories.size() ? m_factories[index] : nullptr;
  return factory ? factory->CreateBar(kind, description) : nullptr;
}

void FrameBars::SetFactory(CommandBarKind kind, CommandBarFactory* factory) {
  const auto index = static_cast<size_t>(kind);
  if (index < m_factories.size()) m_factories[index] = factory;
}

void FrameBars::Release(MDIFrame& frame) {
  // Placements belong to living windows, so they are stored before any bar or panel goes.
  frame.SaveDockWindows();
  ReleaseCommandBars(m_bars);
  m_panels.DestroyDockPanels();
  // The texts hold a reference to the status bar and must go before it.
  m_texts.reset();
  // A different status bar set on the frame in the meantime is left in place.
  if (frame.GetStatusBar() == m_status.get()) frame.SetStatusBar(nullptr);
  m_status.reset();
}
