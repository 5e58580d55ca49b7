// The control test parent, listening to WM_NOTIFY as well: it records each
// notification with the fields the tests read, and answers a chosen value
// for chosen codes.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/commctrl_views.h"

// Named apart from the other test parents, whose tests share a program with these.
namespace notify_parent {

struct Notice {
  UINT code;
  UINT_PTR id;
  // NMUPDOWN
  int pos = 0;
  int delta = 0;
  // NMLISTVIEW
  int item = 0;
  UINT newState = 0;
  UINT oldState = 0;
  UINT changed = 0;
  // A tab control's selection while its parent hears of it.
  int selection = 0;
  bool operator==(const Notice&) const = default;
};

inline std::vector<Notice> notices;
inline std::map<UINT, LRESULT> noticeAnswers;
// Run after each notification is recorded, to act the way a parent may.
inline std::function<void(const NMHDR&)> onNotice;

inline LRESULT CALLBACK NoticeRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return RecordingParent(window, message, wParam, lParam);
  const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
  Notice notice{header.code, header.idFrom};
  if (header.code == UDN_DELTAPOS) {
    const auto& change = *reinterpret_cast<const NMUPDOWN*>(lParam);
    notice.pos = change.iPos;
    notice.delta = change.iDelta;
  } else if (header.code == LVN_ITEMCHANGED) {
    const auto& change = *reinterpret_cast<const NMLISTVIEW*>(lParam);
    notice.item = change.iItem;
    notice.newState = change.uNewState;
    notice.oldState = change.uOldState;
    notice.changed = change.uChanged;
  } else if (header.code == TCN_SELCHANGING || header.code == TCN_SELCHANGE) {
    notice.selection = static_cast<int>(SendMessageA(header.hwndFrom, TCM_GETCURSEL, 0, 0));
  }
  notices.push_back(notice);
  if (onNotice) onNotice(header);
  auto answer = noticeAnswers.find(header.code);
  return answer != noticeAnswers.end() ? answer->second : 0;
}

class NotifyTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoticeRecorder));
    notices.clear();
    noticeAnswers.clear();
    onNotice = nullptr;
  }
  RECT WindowRectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
};

}  // namespace notify_parent
using namespace notify_parent;

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
