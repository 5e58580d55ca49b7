// A wrap-mode grid of 48 x 20 cells in an 800 x 600 client with 1,000,
// 10,000 and 100,000 items: scrolling to a row and repainting, hit tests,
// Page Down and deleting every second item. The first three must cost the
// same at every count; the repaint is set beside drawing the same cells
// straight into the memory DC, and the delete must grow linearly.
#include <benchmark/benchmark.h>

#include <random>

#include "framework/controls/tests/helpers/ColourGrid.h"
#include "framework/core/app/Application.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

// Each benchmark builds its own GridBench, which brings up the application, a filled grid window
// and an off-screen bitmap, and tears them down when the benchmark ends. The timed loops then
// drive the grid through its scroll position, Paint, DrawItem, HitItem, key messages or selection
// calls. Where rows, points or focus are random, the generator has a fixed seed, so each run draws
// from the same sequence. Setup that would distort a figure stays before the loop or between
// PauseTiming and ResumeTiming.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// One application, grid window and memory DC for a benchmark run.
class GridBench {
 public:
  explicit GridBench(int count) {
    m_application.SetShortName("CorvGridBench");
    m_application.Init(GetModuleHandleA(nullptr));
    GridCtl::RegisterClass();
    m_grid.Create(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth, kHeight, 0);
    m_grid.Fill(count);
    // The bitmap is made against the screen DC, because a new memory DC holds a monochrome bitmap
    // and one compatible with it would be monochrome too.
    const HDC screen = GetDC(HWND());
    m_memory = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    m_old = SelectObject(m_memory, m_bitmap);
    ReleaseDC(HWND(), screen);
  }
  ~GridBench() {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(m_memory, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
    // The window goes before its class, since a class with live windows cannot be unregistered.
    m_grid.Destroy();
    GridCtl::UnregisterClass();
    m_application.Term(GetModuleHandleA(nullptr));
  }
  ColourGrid& grid() { return m_grid; }
  HDC memory() const { return m_memory; }
  int RandomRow(std::mt19937& random) const {
    // Both bounds are inclusive, and the lower must not exceed the upper; the max gives row 0 for
    // an empty grid.
    return std::uniform_int_distribution<int>(0, std::max(0, m_grid.Geometry().Rows() - 1))(random);
  }

 private:
  Application m_application;
  ColourGrid m_grid;
  HDC m_memory{};
  HBITMAP m_bitmap{};
  HGDIOBJ m_old{};
};

const RECT kClient{0, 0, kWidth, kHeight};

void ScrollAndRepaint(benchmark::State& state) {
  GridBench bench(static_cast<int>(state.range(0)));
  std::mt19937 random(1);
  for (auto _ : state) {
    bench.grid().Vertical().SetPos(bench.RandomRow(random) * 20, FALSE);
    bench.grid().Paint(bench.memory(), kClient);
  }
}
BENCHMARK(ScrollAndRepaint)->Arg(1000)->Arg(10000)->Arg(100000);

// The peer: the list's own drawing of the same visible cells, nothing else.
void DrawVisibleCellsPeer(benchmark::State& state) {
  GridBench bench(static_cast<int>(state.range(0)));
  std::mt19937 random(1);
  ItemSelection& items = bench.grid().Items();
  const int columns = bench.grid().Geometry().Columns();
  for (auto _ : state) {
    const int row = bench.RandomRow(random);
    const int first = row * columns;
    // Allows 600 / 20 + 2 = 32 rows, cut off at the end of the list. With 16 columns and 1,000
    // items, row 62 starts at 992 and only 8 cells are drawn.
    const int last = std::min(items.Count(), first + (kHeight / 20 + 2) * columns);
    for (int index = first; index < last; ++index) {
      // Positions are relative to the top row: with 16 columns and row 5, index 83 lands at x =
      // 144, y = 0.
      const int x = (index % columns) * 48, y = (index / columns - row) * 20;
      const RECT cell{x, y, x + 48, y + 20};
      bench.grid().DrawItem(bench.memory(), cell, cell, items.At(index), 0);
    }
  }
}
BENCHMARK(DrawVisibleCellsPeer)->Arg(1000)->Arg(100000);

void HitItemAtRandomPoints(benchmark::State& state) {
  GridBench bench(static_cast<int>(state.range(0)));
  std::mt19937 random(2);
  std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
  // Scrolled once, outside the loop, so the time covers only the hit tests and drawing their
  // points.
  bench.grid().Vertical().SetPos(bench.RandomRow(random) * 20, FALSE);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.grid().HitItem(bench.grid().GetHandle(), x(random), y(random), true));
    benchmark::DoNotOptimize(bench.grid().HitItem(bench.grid().GetHandle(), x(random), y(random), false));
  }
}
BENCHMARK(HitItemAtRandomPoints)->Arg(1000)->Arg(10000)->Arg(100000);

void PageDownFromARandomFocus(benchmark::State& state) {
  GridBench bench(static_cast<int>(state.range(0)));
  ItemSelection& items = bench.grid().Items();
  std::mt19937 random(3);
  std::uniform_int_distribution<int> pick(0, items.Count() - 1);
  for (auto _ : state) {
    state.PauseTiming();
    PUISelItem* focus = items.At(pick(random));
    items.SetFocusItem(focus, false);
    // The result is dropped; whatever work the lookup needs for the new focus is done before the
    // clock restarts.
    items.IndexOf(focus);
    state.ResumeTiming();
    SendMessageA(bench.grid().GetHandle(), WM_KEYDOWN, VK_NEXT, 0);
  }
}
BENCHMARK(PageDownFromARandomFocus)->Arg(1000)->Arg(10000)->Arg(100000);

void SelectAllAndDeleteEverySecond(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  GridBench bench(0);
  ItemSelection& items = bench.grid().Items();
  for (auto _ : state) {
    // Refilling is untimed. The removal at the end of each iteration takes out what the timed
    // deletion left, so numbering starts again from 0.
    state.PauseTiming();
    while (items.Count() < count) items.Insert(-1, new NumberedCell(items.Count()));
    state.ResumeTiming();
    items.SelectAll();
    items.SelectPattern(1, 1, 1);
    bench.grid().DeleteSelection(bench.grid().GetHandle());
    state.PauseTiming();
    items.SelectAll();
    items.RemoveSelectedItems(true);
    state.ResumeTiming();
  }
}
BENCHMARK(SelectAllAndDeleteEverySecond)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
