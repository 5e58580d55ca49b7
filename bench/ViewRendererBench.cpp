// The picture window's repaint: the whole paint path of a 1920 x 1080 canvas
// (margins, composition of eight layers over the checkerboard, presentation
// on a memory DC) against pixman in the same run, turn and turn about within
// every iteration. The peer composites the same layers premultiplied with
// OVER, nearest-neighbour scaled at zooms other than 100 %, over the same
// area, then converts the result to r8g8b8. `ratio` is our layer-pixel rate
// over the peer's (above 1 is faster); the target is 0.5.
//
// The document is 4096^2 with eight layers of random straight-alpha pixels
// from a fixed seed, half of the tiles stored and half solid. The Scaling
// cases repaint the same window over 2048^2, 4096^2 and 8192^2 documents
// (a quarter of their tiles stored, to keep the largest in memory): the cost
// should follow the visible area, not the document's size.
//
// The Scroll cases step the real canvas on the headless desktop by its bars'
// line and page messages, each step with the repaint it causes, beside what
// no step can avoid: moving the canvas's pixels (a memcpy of its surface) and
// repainting the exposed strip alone. `ratio` is a step's time over those two
// together; the target is at most 1.5.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/core/app/Application.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/tiles/TileRecord.h"
#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "views/canvas/DrBmpWin.h"
#include "views/documents/ViewClasses.h"
#include "views/render/ImageView.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClientWidth = 1920;
constexpr int kClientHeight = 1080;
constexpr int kLayers = 8;
// The documents' 32-bit straight BGRA format.
constexpr uint32_t kFormat = 8;

FrameSettings& Settings() {
  static FrameSettings settings;
  return settings;
}

// Every `storedEvery`-th tile holds random pixels, the others one random colour.
RefPtr<DocData> MakeDocument(BufferManager& manager, int side, int storedEvery) {
  RefPtr<DocData> data(new DocData(manager));
  ImageInfo info{};
  info.pixelFormat = kFormat;
  info.width = info.height = static_cast<uint32_t>(side);
  info.xDpi = info.yDpi = 75;
  info.layerCount = kLayers;
  info.frameCount = 1;
  info.version = 1;
  if (data->Create(info) != kStatusOk) return RefPtr<DocData>();
  std::mt19937 rng(4096);
  for (int layer = 0; layer < kLayers; ++layer) {
    data->Layer(layer).flags |= kLayerVisible;
    RefPtr<TiledBitmap> cell;
    if (data->LockCell(cell, layer, 0) != kStatusOk) return RefPtr<DocData>();
    for (int32_t i = 0; i < cell->TileCount(); ++i) {
      TileRecord* tile = cell->Tile(i);
      cell->FreeTile(tile);
      std::memset(tile, 0, sizeof *tile);
      if (static_cast<int>(rng() % static_cast<uint32_t>(storedEvery)) == 0) {
        if (cell->AllocateTile(tile, false) != kStatusOk) return RefPtr<DocData>();
        auto* words = reinterpret_cast<uint32_t*>(tile->pixels);
        for (int32_t w = 0; w < cell->TileBytes() / 4; ++w) words[w] = rng();
      } else {
        const uint32_t color = rng();
        tile->flags = kTileSolid;
        std::memcpy(tile->pattern, &color, 4);
        std::memcpy(tile->pattern + 4, &color, 4);
        for (int c = 0; c < 4; ++c) tile->color[c] = static_cast<uint16_t>(((color >> (8 * c)) & 0xFF) * 257);
      }
    }
  }
  return data;
}

// A memory DC over a 32-bit top-down DIB section of the client's size.
struct SectionDc {
  SectionDc() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kClientWidth;
    info.bmiHeader.biHeight = -kClientHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(HDC());
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    old = SelectObject(dc, bitmap);
  }
  ~SectionDc() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
};

// The view at the zoom, scrolled to the image's middle.
RefPtr<ImageView> MakeView(DocData* data, float zoom) {
  Settings();
  RefPtr<ImageView> view(new ImageView(data));
  view->zoom = zoom;
  const RECT client{0, 0, kClientWidth, kClientHeight};
  view->Layout(&client);
  view->scrollX = std::max(0, (view->zoomedWidth - kClientWidth) / 2);
  view->scrollY = std::max(0, (view->zoomedHeight - kClientHeight) / 2);
  return view;
}

// The paint of the whole client, as the canvas paints it, into the image
// the canvas keeps.
void Repaint(ImageView& view, HDC dc, ComposedImage& image) {
  const RECT client{0, 0, kClientWidth, kClientHeight};
  view.DrawBackground(dc, client, client, false);
  view.ComposeImage(client, image);
  view.Present(dc, image, 0, 0);
  benchmark::DoNotOptimize(image.pixels.data());
}

// The client area the zoomed image covers.
int64_t VisiblePixels(const ImageView& view) {
  const int64_t width = std::min(kClientWidth, view.zoomedWidth - view.scrollX);
  const int64_t height = std::min(kClientHeight, view.zoomedHeight - view.scrollY);
  return width * height;
}

// The peer's layers: the same pixels, premultiplied a8r8g8b8.
struct PeerLayers {
  PeerLayers(DocData& data, int side) {
    SpanCompositor from;
    from.Setup(kFormat, kSpanFlags32, nullptr, 0, 0, 0, 0);
    for (int layer = 0; layer < kLayers; ++layer) {
      pixels.emplace_back(static_cast<size_t>(side) * static_cast<size_t>(side));
      RefPtr<TiledBitmap> cell;
      data.LockCell(cell, layer, 0);
      uint32_t* out = pixels.back().data();
      for (int y = 0; y < side; ++y) {
        uint32_t* row = out + static_cast<size_t>(y) * static_cast<size_t>(side);
        cell->FetchRun(0, y, side, from, row);
        for (int x = 0; x < side; ++x) {
          const uint32_t p = row[x];
          const uint32_t a = p >> 24;
          auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
          row[x] = (a << 24) | (premultiply((p >> 16) & 0xFF) << 16) | (premultiply((p >> 8) & 0xFF) << 8) |
                   premultiply(p & 0xFF);
        }
      }
      images.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, out, side * 4));
    }
  }
  ~PeerLayers() {
    for (pixman_image_t* image : images) pixman_image_unref(image);
  }
  std::vector<std::vector<uint32_t>> pixels;
  std::vector<pixman_image_t*> images;
};

// OVER of every layer onto the visible area, then the conversion to 24 bits.
void PeerRepaint(PeerLayers& layers, const ImageView& view, pixman_image_t* target, pixman_image_t* screen) {
  const int width = static_cast<int>(std::min(kClientWidth, view.zoomedWidth - view.scrollX));
  const int height = static_cast<int>(std::min(kClientHeight, view.zoomedHeight - view.scrollY));
  pixman_color_t grey{0xC0C0, 0xC0C0, 0xC0C0, 0xFFFF};
  pixman_rectangle16_t area{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
  pixman_image_fill_rectangles(PIXMAN_OP_SRC, target, &grey, 1, &area);
  pixman_transform_t scale;
  const double step = 1.0 / view.zoom;
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(step), pixman_double_to_fixed(step));
  for (pixman_image_t* layer : layers.images) {
    pixman_image_set_transform(layer, &scale);
    pixman_image_set_filter(layer, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_OVER, layer, nullptr, target, view.scrollX, view.scrollY, 0, 0, 0, 0, width,
                             height);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, target, nullptr, screen, 0, 0, 0, 0, 0, 0, width, height);
}

struct Fixture {
  explicit Fixture(int side, int storedEvery) : data(MakeDocument(manager, side, storedEvery)) {}
  BufferManager manager;
  RefPtr<DocData> data;
};

Fixture& Document4096() {
  static Fixture fixture(4096, 2);
  return fixture;
}

void BM_Repaint(benchmark::State& state) {
  const float zoom = static_cast<float>(state.range(0)) / 100.0f;
  Fixture& fixture = Document4096();
  if (!fixture.data) {
    state.SkipWithError("the document could not be made");
    return;
  }
  static PeerLayers peer(*fixture.data, 4096);
  RefPtr<ImageView> view = MakeView(fixture.data.Get(), zoom);
  SectionDc section;
  std::vector<uint32_t> targetPixels(static_cast<size_t>(kClientWidth) * kClientHeight);
  std::vector<uint8_t> screenPixels(static_cast<size_t>(kClientWidth) * kClientHeight * 3 + 4);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kClientWidth, kClientHeight, targetPixels.data(), kClientWidth * 4);
  pixman_image_t* screen = pixman_image_create_bits(
      PIXMAN_r8g8b8, kClientWidth, kClientHeight, reinterpret_cast<uint32_t*>(screenPixels.data()),
      ((kClientWidth * 3 + 3) / 4) * 4);
  ComposedImage image;
  double oursSeconds = 0, peerSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Repaint(*view, section.dc, image);
    const auto middle = Clock::now();
    PeerRepaint(peer, *view, target, screen);
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    oursSeconds += seconds;
    peerSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(seconds);
  }
  pixman_image_unref(screen);
  pixman_image_unref(target);
  const double layerPixels = double(VisiblePixels(*view)) * kLayers * double(state.iterations());
  state.counters["repaints/s"] = double(state.iterations()) / oursSeconds;
  state.counters["ours_Mlpx/s"] = layerPixels / oursSeconds / 1e6;
  state.counters["pixman_Mlpx/s"] = layerPixels / peerSeconds / 1e6;
  state.counters["ratio"] = peerSeconds / oursSeconds;
}

// The same repaint at 100 % over documents of three sizes; compare the times.
void BM_Scaling(benchmark::State& state) {
  BufferManager manager;
  RefPtr<DocData> data = MakeDocument(manager, static_cast<int>(state.range(0)), 4);
  if (!data) {
    state.SkipWithError("the document could not be made");
    return;
  }
  RefPtr<ImageView> view = MakeView(data.Get(), 1.0f);
  SectionDc section;
  ComposedImage image;
  for (auto _ : state) Repaint(*view, section.dc, image);
  state.counters["repaints/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The canvas window of a picture at 100 %, scrolled to the middle, on the
// headless desktop with its preferences' defaults.
class CanvasOnDesktop {
 public:
  explicit CanvasOnDesktop(DocData* data) {
    // The whole canvas shows, so a scroll moves all of its pixels.
    SetDesktopSize(2000, 1200);
    m_application.SetShortName("CorvViewBench");
    m_application.Init(GetModuleHandleA(nullptr));
    Settings().Load("CorvViewBench");
    RegisterViewClasses();
    view = MakeView(data, 1.0f);
    canvas.Set(new DrBmpWin(view.Get(), nullptr));
    canvas->Create(kCanvasWindowClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 0, kClientWidth, kClientHeight, HWND(),
                   nullptr, 0);
    canvas->Relayout();
    UpdateWindow(canvas->GetHandle());
  }
  ~CanvasOnDesktop() {
    if (canvas->GetHandle()) DestroyWindow(canvas->GetHandle());
    UnregisterViewClasses();
    m_application.Term(GetModuleHandleA(nullptr));
  }
  RECT Client() const {
    RECT client{};
    GetClientRect(canvas->GetHandle(), &client);
    return client;
  }
  // One step as the bar sends it, with its repaint; the strip it exposed
  // (empty at the end of the range).
  RECT Step(bool horizontal, int code) {
    const int32_t before = horizontal ? view->scrollX : view->scrollY;
    SendMessageA(canvas->GetHandle(), horizontal ? WM_HSCROLL : WM_VSCROLL, static_cast<WPARAM>(code), 0);
    UpdateWindow(canvas->GetHandle());
    const int32_t moved = (horizontal ? view->scrollX : view->scrollY) - before;
    RECT strip = Client();
    LONG& low = horizontal ? strip.left : strip.top;
    LONG& high = horizontal ? strip.right : strip.bottom;
    if (moved > 0) low = high - moved;
    if (moved < 0) high = low - moved;
    if (moved == 0) high = low;
    return strip;
  }

  RefPtr<ImageView> view;
  RefPtr<DrBmpWin> canvas;

 private:
  TemporaryRegistry m_registry;
  Application m_application;
};

// Steps back and forth across the middle of the 4096^2 document: arg 0 is a
// line step, 1 a page step; arg 1 the bar (0 horizontal, 1 vertical).
void BM_Scroll(benchmark::State& state) {
  const bool page = state.range(0) != 0;
  const bool horizontal = state.range(1) == 0;
  Fixture& fixture = Document4096();
  if (!fixture.data) {
    state.SkipWithError("the document could not be made");
    return;
  }
  CanvasOnDesktop desktop(fixture.data.Get());
  const RECT client = desktop.Client();
  std::vector<uint8_t> surface(static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom) * 4);
  std::vector<uint8_t> moved(surface.size());
  SectionDc section;
  ComposedImage strip;
  const int forward = page ? SB_PAGEDOWN : SB_LINEDOWN;
  const int back = page ? SB_PAGEUP : SB_LINEUP;
  double stepSeconds = 0, floorSeconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const RECT exposed = desktop.Step(horizontal, steps % 2 == 0 ? forward : back);
    const auto middle = Clock::now();
    std::memcpy(moved.data(), surface.data(), surface.size());
    benchmark::DoNotOptimize(moved.data());
    if (exposed.right > exposed.left && exposed.bottom > exposed.top) {
      desktop.view->DrawBackground(section.dc, client, exposed, false);
      desktop.view->ComposeImage(exposed, strip);
      desktop.view->Present(section.dc, strip, 0, 0);
    }
    const auto end = Clock::now();
    stepSeconds += std::chrono::duration<double>(middle - start).count();
    floorSeconds += std::chrono::duration<double>(end - middle).count();
    ++steps;
  }
  state.counters["steps/s"] = double(steps) / stepSeconds;
  state.counters["ratio"] = stepSeconds / floorSeconds;  // goal: at most 1.5
}

}  // namespace

BENCHMARK(BM_Repaint)->Arg(100)->Arg(25)->Arg(400)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scaling)->Arg(2048)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
