// The docking test frame as a program of its own, on the registry folder its
// starter gives it. Its arguments run in order; "run" starts the frame, the
// ones before it prepare the start, the ones after it act on the frame:
//   setting <name> <dword>       a docking setting ("StatBar.OldStyle")
//   value <title> <name> <hex>   a REG_BINARY value of a window's record
//   dword <title> <name> <value> a REG_DWORD value of a window's record
//   delete <title> <name>        a value of a window's record deleted
//   forget <title>               a window's record deleted
//   run                          the frame and its windows
//   arrange                      Edit floats, Layers and Colours dock at the
//                                right with Colours selected, Brushes' holder
//                                floats in page-menu mode
//   float-bar                    the status bar floats
//   close <title>                the holder of a tool window closes
//   show <title>                 a dock window shows
//   report                       one line a window, then the next free ids
// It saves its windows when it ends and answers 0, or 1 for a bad argument
// or a window it could not make.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/controls/docking/DockStationFrame.h"
#include "framework/controls/docking/DockStationRow.h"
#include "framework/controls/tests/helpers/DockingRun.h"
#include "platform/gdi.h"
#include "platform/registry.h"

namespace {

constexpr const char kKey[] = "Software\\Harrowmere\\CorvTest\\";

void PutValue(const std::string& section, const std::string& name, DWORD type, const std::vector<BYTE>& data) {
  HKEY key{};
  if (RegCreateKeyExA(HKEY_CURRENT_USER, (kKey + section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(key, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
  RegCloseKey(key);
}

void DeleteValue(const std::string& section, const std::string& name) {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, (kKey + section).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, name.c_str());
  RegCloseKey(key);
}

std::vector<BYTE> Dword(uint32_t value) {
  return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

std::vector<BYTE> Hex(const std::string& text) {
  std::vector<BYTE> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes.push_back(static_cast<BYTE>(std::stoul(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string TitleOf(PDockWin* window) {
  String title;
  window->GetTitle(title);
  return title.c_str();
}

PDockWin* Named(DockingRun& run, const std::string& title) {
  for (PDockWin* window : run.Windows()) {
    if (TitleOf(window) == title) return window;
  }
  return nullptr;
}

COLORREF ScreenPixel(int x, int y) {
  const HDC screen = GetDC(HWND());
  const COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(HWND(), screen);
  return color;
}

std::string RectText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// Where a window is in its station: row index and row id.
std::string RowText(DockingRun& run, PDockWin* window) {
  const uint32_t kind = window->GetSiteKind();
  if (kind == kSiteFloating || kind == kSitePage || !IsWindowVisible(window->GetHandle())) return "-";
  auto* station = dynamic_cast<DockStationFrame*>(run.frame.GetSiteAt(run.frame.GetSiteIndex(kind)));
  const int32_t row = station ? station->Rows().FindRow(window) : -1;
  if (row < 0) return "-";
  return std::to_string(row) + "/" + std::to_string(station->Rows().RowAt(row).RowId());
}

// The pixels that show a window's kind of frame: the edges of its first
// grip bar docked (across a left or right station's gripper), its caption
// floating.
std::string KeyPixels(PDockWin* window) {
  if (!IsWindowVisible(window->GetHandle())) return "-";
  RECT rect{};
  GetWindowRect(window->GetHandle(), &rect);
  const uint32_t kind = window->GetSiteKind();
  COLORREF first = 0;
  COLORREF second = 0;
  if (kind == kSiteFloating) {
    const int caption = rect.top + 3 + GetSystemMetrics(SM_CYSMCAPTION) / 2;
    first = ScreenPixel(rect.left + 6, caption);
    second = ScreenPixel(rect.left + 40, caption);
  } else if (kind == kSiteLeft || kind == kSiteRight) {
    const int middle = (rect.left + rect.right) / 2;
    first = ScreenPixel(middle, rect.top + 6);
    second = ScreenPixel(middle, rect.top + 8);
  } else {
    const int middle = (rect.top + rect.bottom) / 2;
    first = ScreenPixel(rect.left + 6, middle);
    second = ScreenPixel(rect.left + 8, middle);
  }
  char text[32] = {};
  std::snprintf(text, sizeof(text), "%06X/%06X", static_cast<unsigned>(first), static_cast<unsigned>(second));
  return text;
}

void Report(DockingRun& run) {
  DockingRun::Pump();
  for (PDockWin* window : run.Windows()) {
    std::string line = "window " + TitleOf(window) + " site " + std::to_string(window->GetSiteKind()) + " shown " +
                       std::to_string(window->IsShown() ? 1 : 0) + " rect ";
    RECT rect{};
    GetWindowRect(window->GetHandle(), &rect);
    line += RectText(rect) + " row " + RowText(run, window) + " pixels " + KeyPixels(window);
    if (auto* tool = dynamic_cast<DockToolWin*>(window)) {
      PageHld* holder = tool->GetHolder();
      if (holder && IsWindowVisible(holder->GetHandle())) {
        GetWindowRect(holder->GetHandle(), &rect);
        const PageTabCtl& tabs = holder->PageSite().Tabs();
        line += " holder " + std::to_string(holder->GetHolderId()) + " site " +
                std::to_string(holder->GetSiteKind()) + " rect " + RectText(rect) + " row " + RowText(run, holder) +
                " pixels " + KeyPixels(holder) + " mode " + std::to_string(holder->IsPageMenuMode() ? 1 : 0) +
                " tab " + std::to_string(tabs.FindPage(tool)) + " of " + std::to_string(tabs.GetCount()) +
                " selected " + std::to_string(tabs.GetCurSel());
      } else {
        line += " holder -";
      }
    }
    std::printf("%s\n", line.c_str());
  }
  DockStationRow row;
  PageHld holder(kNewHolderId);
  std::printf("next-row-id %u\nnext-holder-id %u\n", row.RowId(), holder.GetHolderId());
  std::fflush(stdout);
}

bool Arrange(DockingRun& run) {
  const auto side = [&](uint32_t kind) { return dynamic_cast<DockSite*>(run.frame.GetSiteAt(run.frame.GetSiteIndex(kind))); };
  PageHld* tabbed = run.layers->GetHolder();
  PageHld* own = run.brushes->GetHolder();
  if (!tabbed || !own) return false;
  POINT right{0, 200};
  ClientToScreen(side(kSiteRight)->GetHandle(), &right);
  tabbed->MoveToSite(side(kSiteRight), right.x, right.y, DockAnchor{}, FALSE, 0);
  tabbed->PageSite().Tabs().Select(1);
  run.edit->MoveToSite(side(kSiteFloating), 600, 500, DockAnchor{}, FALSE, 0);
  own->ToggleMode();
  DockingRun::Pump();
  return tabbed->GetSiteKind() == kSiteRight && run.edit->GetSiteKind() == kSiteFloating && own->IsPageMenuMode();
}

}  // namespace

int main(int argc, char** argv) {
  Application application;
  application.SetShortName("CorvTest");
  application.SetTitle("Corvane Test");
  if (application.Init(GetModuleHandleA(nullptr)) != 0) return 1;
  int result = 0;
  {
    DockingClasses classes;
    std::unique_ptr<DockingRun> run;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size() && result == 0; ++i) {
      const auto next = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
      const std::string& command = args[i];
      if (command == "setting") {
        const std::string name = next();
        PutValue("Docking\\Stations", name, REG_DWORD, Dword(static_cast<uint32_t>(std::stoul(next()))));
      } else if (command == "value" || command == "dword") {
        const std::string section = "DockWin.Hidden\\" + next();
        const std::string name = next();
        const std::string data = next();
        PutValue(section, name, command == "value" ? REG_BINARY : REG_DWORD,
                 command == "value" ? Hex(data) : Dword(static_cast<uint32_t>(std::stoul(data, nullptr, 0))));
      } else if (command == "delete") {
        const std::string section = "DockWin.Hidden\\" + next();
        DeleteValue(section, next());
      } else if (command == "forget") {
        RegDeleteKeyA(HKEY_CURRENT_USER, (kKey + std::string("DockWin.Hidden\\") + next()).c_str());
      } else if (command == "run" && !run) {
        run = classes.ok ? std::make_unique<DockingRun>(application) : nullptr;
        if (!run || !run->ok) result = 1;
      } else if (!run) {
        result = 1;
      } else if (command == "arrange") {
        if (!Arrange(*run)) result = 1;
      } else if (command == "float-bar") {
        run->bar->MoveToSite(dynamic_cast<DockSite*>(run->frame.GetSiteAt(run->frame.GetSiteIndex(kSiteFloating))),
                             300, 400, DockAnchor{}, FALSE, 0);
      } else if (command == "close" || command == "show") {
        PDockWin* window = Named(*run, next());
        auto* tool = dynamic_cast<DockToolWin*>(window);
        if (!window || (command == "close" && !(tool && tool->GetHolder()))) {
          result = 1;
        } else if (command == "close") {
          SendMessageA(tool->GetHolder()->GetHandle(), WM_CLOSE, 0, 0);
        } else {
          window->Show(TRUE);
        }
        DockingRun::Pump();
      } else if (command == "report") {
        Report(*run);
      } else {
        result = 1;
      }
    }
  }
  application.Term(GetModuleHandleA(nullptr));
  return result;
}
