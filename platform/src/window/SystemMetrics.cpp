/*
 * Answers system metric queries from two sources: sizes worked out from the desktop window's
 * rectangle, and a table of fixed values. A call copies the rectangle under the window tree lock,
 * lets the lock go, tries the computed metrics and then searches the table. An index found in
 * neither gives 0, which a caller can't tell from a metric whose value is 0.
 */
#include "window/WindowTree.h"

namespace {
// Thickness of the sizing frame on one side. The table and the maximized sizes both use it, so
// they stay in step.
constexpr int kFrame = 4;

struct Metric {
  int index;
  int value;
};

// Sizes of the classic look; the screen-sized ones are asked of the desktop.
constexpr Metric kFixedMetrics[] = {
    {SM_CXVSCROLL, 16},     {SM_CYHSCROLL, 16},     {SM_CYCAPTION, 19},     {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},     {SM_CYDLGFRAME, 3},     {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},      {SM_CXICON, 32},        {SM_CYICON, 32},        {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 19},        {SM_MOUSEPRESENT, 1},   {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},     {SM_SWAPBUTTON, 0},     {SM_CXMIN, 112},        {SM_CYMIN, 27},
    {SM_CXSIZE, 18},        {SM_CYSIZE, 18},        {SM_CXFRAME, kFrame},   {SM_CYFRAME, kFrame},
    {SM_CXMINTRACK, 112},   {SM_CYMINTRACK, 27},    {SM_CXDOUBLECLK, 4},    {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75}, {SM_CYICONSPACING, 75}, {SM_MENUDROPALIGNMENT, 0}, {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},         {SM_CXMINSPACING, 160}, {SM_CYMINSPACING, 24},  {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},      {SM_CYSMCAPTION, 16},   {SM_CXSMSIZE, 12},      {SM_CYSMSIZE, 15},
    {SM_CXMENUSIZE, 18},    {SM_CYMENUSIZE, 18},    {SM_CXMINIMIZED, 160},  {SM_CYMINIMIZED, 24},
    {SM_CXDRAG, 4},         {SM_CYDRAG, 4},         {SM_CXMENUCHECK, 13},   {SM_CYMENUCHECK, 13},
    {SM_MOUSEWHEELPRESENT, 1}, {SM_XVIRTUALSCREEN, 0}, {SM_YVIRTUALSCREEN, 0}, {SM_CMONITORS, 1},
    {SM_SAMEDISPLAYFORMAT, 1},
};
}  // namespace

int GetSystemMetrics(int index) {
  RECT screen;
  {
    // The lock covers just the copy. The SM_CYFULLSCREEN case calls this function again, which
    // takes the lock anew.
    std::lock_guard lock(platform::WindowTree::Lock());
    screen = platform::WindowTree::Find(platform::WindowTree::Desktop())->rect;
  }
  int width = screen.right - screen.left;
  int height = screen.bottom - screen.top;
  int frame = 2 * kFrame;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN:
      return width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return height;
    case SM_CYFULLSCREEN:
      return height - GetSystemMetrics(SM_CYCAPTION);
    case SM_CXMAXIMIZED:
      // A maximized window hangs its frame over both edges: a screen 1024 wide gives 1024 + 2 * 4
      // = 1032.
      return width + frame;
    case SM_CYMAXIMIZED:
      return height + frame;
    case SM_CXMAXTRACK:
      return width + frame + 4;
    case SM_CYMAXTRACK:
      return height + frame + 4;
    default:
      break;
  }
  for (const Metric& metric : kFixedMetrics) {
    if (metric.index == index) return metric.value;
  }
  return 0;
}
