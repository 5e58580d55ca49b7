// The main frame's window procedure: the private messages of the whole
// program, the hand-over from a second instance and the swap warning.
#include <cstring>
#include <vector>

#include "app/bars/MemoryStatus.h"
#include "app/documents/FrameDocuments.h"
#include "app/frame/AnimFrame.h"
#include "app/frame/FrameTexts.h"
#include "app/frame/SwatchSlots.h"
#include "app/preferences/FrameSettings.h"
#include "app/shell/AnimApp.h"
#include "framework/core/keys/ShortcutKeys.h"
#include "operations/playback/PlaybackMessages.h"
#include "operations/playback/TimerEngine.h"
#include "operations/progress/ProgressManager.h"
#include "platform/kernel.h"
#include "views/documents/PictureWindows.h"

namespace {

// Hands each message to the member that owns the matter, after dropped files and the operation
// range have had first refusal. Services that may not exist at the time are tested for null, and
// their messages are then answered without effect. A case that breaks out of the switch still
// reaches the base frame procedure; one that returns keeps the message from it. The swap warning
// keeps its state in two members, one against a second box and one for the gap between boxes.
constexpr uint32_t kSwapBoxFlags = 9;

}  // namespace

LRESULT AnimFrame::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleDropFiles(message, HDROP(static_cast<uint32_t>(wParam)))) return 1;
  // Tested as a range, so new operation messages need no case below as long as they stay within
  // its bounds.
  if (message >= MsgOperationFirst && message <= MsgOperationLast) {
    return m_documents ? m_documents->OnOperationMessage(message, wParam, lParam) : 0;
  }
  switch (message) {
    case WM_CLOSE:
      // Returns without the base procedure, whose default would destroy the window even when
      // OnClose was refused.
      OnClose(window, 0);
      return 0;
    case WM_ACTIVATEAPP:
      if (AnimApp* app = AnimApp::Get()) app->ShowSplashWhileActive(wParam != 0);
      break;
    case WM_COMPACTING:
    // Both messages end here and are kept from the base procedure.
    case WM_KEYDOWN:
      return 0;
    case WM_TIMER:
      // A timer that neither the frame nor OnTimer claims goes on to the base procedure.
      if (OnFrameTimer(wParam)) return 0;
      break;
    case WM_COMMAND:
      // Option items bound to preference fields come before all other commands, so an id bound
      // there never reaches OnCommand. They answer 0, unlike the 1 of a command handled there.
      if (m_optionItems.Execute(LOWORD(wParam))) return 0;
      return OnCommand(window, message, wParam, lParam);
    case MsgFileProgress:
      if (m_progress) m_progress->UpdateChannelBar(static_cast<uint32_t>(wParam));
      return 0;
    case MsgOwnerProgress:
      if (m_progress) m_progress->OnOwnerProgress(static_cast<uint32_t>(wParam));
      return 0;
    case MsgFileOpDone:
      if (m_progress) m_progress->OnFileOpDone(static_cast<uint32_t>(lParam));
      return 0;
    case MsgOpenRecentFile:
      // Sent, so the text is alive for the whole call.
      OpenDocument(*reinterpret_cast<const String*>(lParam), static_cast<uint32_t>(wParam));
      return 0;
    case kMsgShortcutCommand:
      return ForwardToolCommand(static_cast<UINT>(wParam));
    case MsgTimerDue:
      if (m_timers) m_timers->Service();
      return 0;
    case MsgMemoryStatus:
      if (StatusTextMan* texts = m_bars.Texts()) {
        ShowMemoryState(*texts, wParam, static_cast<uint64_t>(lParam), m_buffers.SwapFolder().c_str());
      }
      return 0;
    case MsgSwapFailed:
      OnSwapFailed();
      return 0;
    case MsgStoreCurrentColor:
      StoreColorInSwatch(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
      return 0;
    case MsgPickCurrentColor:
      TakeColorFromSwatch(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
      return 0;
    case MsgInstanceCmdLine:
      return OnHandOver(static_cast<DWORD>(wParam), lParam);
    case MsgInstanceQuery:
      // Answers 0 until the frame is ready.
      return m_ready;
    case MsgStatusTextDue:
      if (StatusTextMan* texts = m_bars.Texts()) texts->OnHoldExpired();
      return 0;
    default:
      break;
  }
  return MDIFrame::FrameProc(window, message, wParam, lParam);
}

BOOL AnimFrame::OnFrameTimer(UINT_PTR id) {
  if (id != kFrameOwnTimerId) return OnTimer(id);
  AnimateActiveSelection();
  return TRUE;
}

void AnimFrame::OnDropFiles(POINT, const String* names, int32_t count) {
  OpenFiles(std::vector<String>(names, names + count), 0);
}

// The block is an address in the sender's memory, so it must be read through the process handle
// and never dereferenced here. It holds a 32-bit count and then that many bytes of text, closing
// zero included: "a.gif" has count 6 and its text starts at block + 4. The answer is the same
// whether or not the text could be read.
LRESULT AnimFrame::OnHandOver(DWORD sender, LPARAM block) {
  constexpr LRESULT kTaken = 1;
  const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, sender);
  if (!process) return kTaken;
  const auto* address = reinterpret_cast<const char*>(block);
  uint32_t length = 0;
  SIZE_T read = 0;
  // The count comes from the other process: bounded, and the text must end in its zero.
  if (ReadProcessMemory(process, address, &length, sizeof(length), &read) && read == sizeof(length) && length != 0 &&
      length <= kMaxHandOverBytes) {
    std::vector<char> text(length);
    if (ReadProcessMemory(process, address + sizeof(length), text.data(), length, &read) && read == length &&
        text[length - 1] == '\0') {
      if (AnimApp* app = AnimApp::Get()) app->Parse(text.data());
    }
  }
  CloseHandle(process);
  return kTaken;
}

void AnimFrame::OnSwapFailed() {
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFF000 to 0x00001000
  // is 8192 ms. A gap of exactly 120000 ms is still too short.
  if (m_swapWarningShowing || m_ticks() - m_lastSwapWarning <= kSwapWarningGapMs) return;
  // Set before the box opens, because a message box runs its own message loop and another failure
  // message can arrive meanwhile.
  m_swapWarningShowing = 1;
  String format;
  format.LoadString(kTextSwapFailed);
  String text;
  text.Format(format.c_str(), m_settings.TemporaryFolder);
  AppModule::Get()->ShowMessageBox(GetHandle(), text.c_str(), AppModule::Get()->GetTitle().c_str(),
                                   MB_ICONEXCLAMATION, kSwapBoxFlags, 0);
  // Taken after the box closes, so the quiet time counts from its dismissal, however long it stood
  // open.
  m_lastSwapWarning = m_ticks();
  m_swapWarningShowing = 0;
}

void AnimFrame::StoreColorInSwatch(uint32_t which, uint32_t slot) {
  if (which > CurrentColors::kBackground || !m_swatchSlots) return;
  // The test above leaves only three values, so the last branch can only be the background.
  const ColorValue color = which == CurrentColors::kOutline ? m_colors.Outline()
                           : which == CurrentColors::kFill  ? m_colors.Fill()
                                                            : m_colors.GetBackground();
  m_swatchSlots->StoreSlotColor(slot, color, true);
}

void AnimFrame::TakeColorFromSwatch(uint32_t which, uint32_t slot) {
  if (which > CurrentColors::kBackground || !m_swatchSlots) return;
  ColorValue color;
  // A nonzero answer means no colour was recalled, and the current colour stays as it is.
  if (m_swatchSlots->RecallSlotColor(slot, color)) return;
  m_colors.SetColor(color, which, false);
}
