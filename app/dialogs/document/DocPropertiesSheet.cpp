/*
 * Shows what is known about a document as two-column lists on a property sheet. CaptureContext
 * takes a snapshot of the window's selection along with references to document and window; the
 * sheet passes it to two pages, or three for an animation. When a page is made, the shared base
 * class sets up the columns, holds the document's content and calls the page's AddRows, which
 * formats values and appends them one by one through AddRow. The lists are filled once and don't
 * follow later changes.
 */
#include "app/dialogs/document/DocPropertiesSheet.h"

#include <algorithm>

#include "app/dialogs/files/FileTypes.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "framework/core/base/TimeSpan.h"
#include "framework/core/io/FileSystem.h"
#include "imaging/document/FrameClock.h"
#include "imaging/pixels/PixelFormat.h"
#include "imaging/tiles/TiledBitmap.h"
#include "operations/commands/CmdCalls.h"
#include "platform/commctrl_views.h"
#include "platform/window.h"
#include "pluginhost/host/ColorText.h"

namespace {

constexpr UINT kSizeText = 5284;
constexpr UINT kFileSizeText = 5424;
constexpr UINT kNoSourceText = 5289;
constexpr UINT kUnknownText = 5410;
constexpr UINT kNoCursorText = 5310;
constexpr UINT kLayerText = 5313;
constexpr UINT kUnnamedText = 5256;
constexpr UINT kPointText = 28320;
constexpr UINT kDimensionsText = 28315;
constexpr UINT kYesText = 28228;
constexpr UINT kNoText = 28229;
constexpr UINT kAnimationText = 5000;
constexpr UINT kBitmapText = 5001;
// Only a hint that lets the list view allocate ahead. The image page adds 14 rows, which is fine.
constexpr int kReservedRows = 10;
constexpr int kMaxExtensionBytes = 10;
// Hours, minutes, seconds and milliseconds; whole milliseconds for delays.
constexpr int kTimeStyle = 1;
constexpr int kDelayStyle = 3;

String Loaded(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

String Number(uint64_t value) {
  String text;
  text.Format("%llu", static_cast<unsigned long long>(value));
  return text;
}

// The format string receives two finished texts, kilobytes first and then the exact byte count, so
// a translated string must accept both.
String SizeText(UINT formatId, uint64_t bytes) {
  String kilobytes;
  String whole;
  FormatNumber(kilobytes, static_cast<double>(bytes), NF_KB, 0);
  FormatNumber(whole, static_cast<double>(bytes), NF_BYTES, 0);
  String text;
  text.Format(Loaded(formatId), kilobytes, whole);
  return text;
}

String YesNo(bool yes) { return Loaded(yes ? kYesText : kNoText); }

String TimeText(const TimeSpan& time, int style) {
  String text;
  TimeSpan::Format(text, static_cast<double>(time.nanoseconds), style);
  return text;
}

// Frames first to last, both included; zero for an empty range.
TimeSpan Duration(DocData& data, int64_t first, int64_t last) {
  TimeSpan span;
  // The test comes before the casts: a last frame of -1, as when nothing precedes frame 0, would
  // turn into 4294967295 as an unsigned number.
  if (first <= last) FrameClock::GetFrameRangeDuration(&data, static_cast<uint32_t>(first), static_cast<uint32_t>(last), &span);
  return span;
}

// An unknown format counts as 0 bits, which makes the sizes computed from it 0 too.
uint32_t BitsOf(uint32_t format) {
  return IsPixelFormat(format) ? PixelFormatBits(static_cast<PixelFormat>(format)) : 0;
}

String FormatNameOf(uint32_t format) {
  String name;
  TiledBitmap::FormatName(static_cast<int32_t>(format), name);
  // Only the first line of the name is kept, so that it fits a list row.
  const int lineBreak = name.FindChar('\n');
  return lineBreak < 0 ? name : name.Left(lineBreak);
}

// The uncompressed size of one frame with its layers: 2 layers of 100 x 50 at 32 bits give 40000
// bytes. The leading cast makes the whole product 64-bit, and dividing last keeps depths below 8
// bits from vanishing: 10 x 10 at 1 bit gives 12.
uint64_t LayerBytes(const DocData& data) {
  const ImageInfo& info = data.Info();
  return static_cast<uint64_t>(data.LayerCount()) * info.width * info.height * BitsOf(info.pixelFormat) / 8;
}

// Asks the command processor for a count, undo or redo depending on the code. The count stays 0
// without a processor or when the command writes none.
uint32_t StepCount(DocCommandProcessor* processor, int32_t code, uint32_t documentId) {
  if (processor == nullptr) return 0;
  CmdRecord record = MakeCommand(code, static_cast<int32_t>(documentId));
  uint32_t count = 0;
  processor->Execute(&record, 1, &count);
  return count;
}

}  // namespace

DocViewContext CaptureContext(Document& document, ImageWin& window) {
  DocViewContext context;
  const RefPtr<ImageView> view = window.GetImageView();
  view->GetSelection(context.selection);
  // Set after GetSelection has filled the selection, so that the frame and layer the view is
  // showing are the ones that remain.
  context.selection.SetCurrentFrame(static_cast<int32_t>(view->CurrentFrame()));
  context.selection.SetCurrentLayer(static_cast<int32_t>(view->CurrentLayer()));
  context.document = RefPtr<Document>(&document);
  context.window = RefPtr<ImageWin>(&window);
  return context;
}

BOOL AttributePage::OnInitPage() {
  m_list = GetDlgItem(GetHandle(), m_layout.listId);
  RECT client{};
  GetClientRect(m_list, &client);
  // Three fifths for the name and two for the value: a list 300 wide gets 180 and 120. Rounding
  // down keeps the sum within the client width.
  const int widths[2] = {client.right * 3 / 5, client.right * 2 / 5};
  const UINT titles[2] = {m_layout.attributeTitle, m_layout.valueTitle};
  for (int column = 0; column < 2; ++column) {
    String title = Loaded(titles[column]);
    LVCOLUMNA entry{};
    entry.mask = LVCF_TEXT | LVCF_WIDTH;
    // The structure wants a non-const pointer because it also serves for reading, but inserting
    // only reads the text.
    entry.pszText = const_cast<char*>(title.c_str());
    entry.cx = widths[column];
    SendMessageA(m_list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&entry));
  }
  SendMessageA(m_list, LVM_SETITEMCOUNT, kReservedRows, 0);
  DocData* data = m_context.document ? m_context.document->Data() : nullptr;
  const DocKind kind = m_context.document ? m_context.document->Kind() : DocKind::kNone;
  // For any other kind, or without content, the page keeps its column titles and no rows. The
  // AddRows methods rely on this check and use the document without testing it.
  if (data != nullptr && (kind == DocKind::kBitmap || kind == DocKind::kAnimation)) {
    // The pages read the content the document has now, kept while they do.
    RefPtr<DocData> held(data);
    AddRows(*held);
  }
  return TRUE;
}

INT_PTR AttributePage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Enter and Esc reach the page as these commands while the focus is inside it. They are passed
  // to the parent window, since the page itself can't close the sheet.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    SendMessageA(GetParent(window), WM_COMMAND, LOWORD(wParam), 0);
    return TRUE;
  }
  return PropPage::DialogProc(window, message, wParam, lParam);
}

void AttributePage::AddRow(UINT attribute, const String& value) {
  String name = Loaded(attribute);
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = m_rows;
  item.pszText = const_cast<char*>(name.c_str());
  // The list reports where the row really went, and the value is written to that row, not to the
  // one asked for.
  const int row = static_cast<int>(SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  LVITEMA text{};
  text.iSubItem = 1;
  text.pszText = const_cast<char*>(value.c_str());
  SendMessageA(m_list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&text));
  ++m_rows;
}

void PPDocumentProperties::AddRows(DocData& data) {
  const Document& document = *m_context.document;
  const bool animation = document.Kind() == DocKind::kAnimation;
  AddRow(5292, Loaded(animation ? kAnimationText : kBitmapText));
  // The size of one frame times the number of frames, while the image page shows one frame only.
  AddRow(5283, SizeText(kSizeText, LayerBytes(data) * static_cast<uint64_t>(data.FrameCount())));
  AddRow(5285, document.GetTitle());
  const String& path = document.GetPath();
  // The folder keeps its final slash: "a/b/c.png" gives "a/b/". A path without a slash gives an
  // empty row.
  const int slash = path.ReverseFindChar('/');
  AddRow(5286, slash < 0 ? String() : path.Left(slash + 1));
  String description;
  String extension;
  // Both file type rows are left out when there is no catalog, no export plugin or no matching
  // type.
  if (m_sources.catalog != nullptr && data.ExportPlugin() >= 0 &&
      FilterFileTypeOf(*m_sources.catalog, data.ExportPlugin(), false, description, extension)) {
    if (extension.GetLength() > kMaxExtensionBytes) extension = extension.Left(kMaxExtensionBytes);
    extension.MakeUpper();
    AddRow(5287, extension);
    AddRow(5288, description);
  }
  // An empty path isn't looked up on disk. A size of 0 or less is shown as no source and an
  // unknown file size.
  const int64_t onDisk = path.IsEmpty() ? 0 : GetFileSize64(path);
  AddRow(5315, onDisk > 0 ? path : Loaded(kNoSourceText));
  AddRow(5314, onDisk > 0 ? SizeText(kFileSizeText, static_cast<uint64_t>(onDisk)) : Loaded(kUnknownText));
  AddRow(5316, Number(StepCount(m_sources.processor, kCmdCountUndo, document.GetId())));
  AddRow(5317, Number(StepCount(m_sources.processor, kCmdCountRedo, document.GetId())));
}

void PPImageProperties::AddRows(DocData& data) {
  const bool animation = m_context.document->Kind() == DocKind::kAnimation;
  const ImageInfo& info = data.Info();
  AddRow(animation ? 5296 : 5295, SizeText(kSizeText, LayerBytes(data)));
  String dimensions;
  dimensions.Format(Loaded(kDimensionsText), Number(info.width), Number(info.height));
  AddRow(animation ? 5298 : 5297, dimensions);
  AddRow(5299, Number(static_cast<uint64_t>(data.LayerCount())));
  AddRow(5303, Number(BitsOf(info.pixelFormat)));
  AddRow(5304, FormatNameOf(info.pixelFormat));
  // The format recorded at loading, listed next to the current one so that a conversion since then
  // shows.
  AddRow(5305, Number(BitsOf(data.LoadedInfo().pixelFormat)));
  AddRow(5306, FormatNameOf(data.LoadedInfo().pixelFormat));
  AddRow(5370, Number(info.xDpi));
  AddRow(5371, Number(info.yDpi));
  ImageWin* window = m_context.window.Get();
  DrBmpWin* canvas = window != nullptr ? window->GetCanvas() : nullptr;
  POINT caret{};
  const bool shown = canvas != nullptr && canvas->Tracker().GetCaretPoint(&caret) == kStatusOk;
  String position = Loaded(kNoCursorText);
  // Both rows start with the "no cursor" text. The position is replaced once there is a caret, the
  // colour only if the pixel can be read and settings are available too.
  String color = position;
  if (shown) {
    position.Format(Loaded(kPointText), Number(static_cast<uint64_t>(caret.x)), Number(static_cast<uint64_t>(caret.y)));
    // The caret counts rows from the top, the canvas's pixels from the bottom.
    ColorValue pixel;
    // With a height of 100, caret row 0 reads canvas row 99 and caret row 99 reads row 0.
    if (canvas->GetPixel(caret.x, static_cast<int32_t>(info.height) - 1 - caret.y, &pixel) == kStatusOk &&
        m_sources.settings != nullptr) {
      FormatColorText(&pixel, color, m_sources.settings->Colors_Display_Type, m_sources.settings->Colors_Display_Format,
                      static_cast<int>(m_sources.settings->Colors_Display_DecimalPlaces));
    }
  }
  AddRow(5307, position);
  AddRow(5308, color);
  String zoom;
  // A zoom factor of 0.5 is shown as 50. Without a window the row stays empty.
  if (window != nullptr) FormatNumber(zoom, static_cast<double>(window->GetImageView()->zoom) * 100.0, NF_PLAIN | NF_UNITS, 0);
  AddRow(5309, zoom);
  const int32_t layer = m_context.selection.CurrentLayer();
  String active;
  // The layer number comes from the snapshot, so it is checked against the layers the document has
  // now. The text counts from 1: layer 0 is shown as 1.
  if (layer >= 0 && layer < data.LayerCount()) {
    active.Format(Loaded(kLayerText), data.Layer(layer).name, Number(static_cast<uint64_t>(layer) + 1));
  }
  AddRow(5311, active);
  AddRow(5312, YesNo(data.Selection().HasSelection() != 0));
}

void PPAnimationProperties::AddRows(DocData& data) {
  const int64_t count = data.FrameCount();
  // Limits the captured frame to the existing ones. With no frames it becomes -1, which the rows
  // below allow for: the number shows as 0, the durations as zero, and no frame is read.
  const int64_t current = std::min<int64_t>(std::max(m_context.selection.CurrentFrame(), 0), count - 1);
  AddRow(5320, Number(static_cast<uint64_t>(count)));
  AddRow(5321, TimeText(Duration(data, 0, count - 1), kTimeStyle));
  AddRow(5322, Number(static_cast<uint64_t>(current) + 1));
  // The row above ends before the current frame, this one includes it. For frame 3 they cover 0 to
  // 2 and 0 to 3, so they differ by that frame's own duration.
  AddRow(5323, TimeText(Duration(data, 0, current - 1), kTimeStyle));
  AddRow(5324, TimeText(Duration(data, 0, current), kTimeStyle));
  AddRow(5325, current >= 0 ? TimeText(data.Frame(current).delay, kDelayStyle) : String());
  const char* name = current >= 0 ? data.GetFrameName(current) : "";
  AddRow(5326, name[0] != '\0' ? String(name) : Loaded(kUnnamedText));
  // The indices are sorted, so the first and last entries bound the selection. The duration below
  // spans everything between them: with frames 2 and 5 selected, 3 and 4 are counted as well.
  const SortedIndexArray& frames = m_context.selection.Frames();
  AddRow(5327, YesNo(m_context.selection.FramesContiguous() != 0));
  AddRow(5328, Number(static_cast<uint64_t>(frames.Count())));
  // Without selected frames there is no range to measure.
  AddRow(5329, frames.Count() > 0 ? TimeText(Duration(data, frames.At(0), frames.At(frames.Count() - 1)), kTimeStyle)
                                  : TimeText(TimeSpan(), kTimeStyle));
}

INT_PTR DocPropertiesSheet::Run(HWND parent) {
  // The order matters: kImagePage is 1, so the image page has to be the second one added for the
  // sheet to open on it.
  AddPage(new PPDocumentProperties(m_context, m_sources), -1);
  AddPage(new PPImageProperties(m_context, m_sources), -1);
  if (m_context.document && m_context.document->Kind() == DocKind::kAnimation) {
    AddPage(new PPAnimationProperties(m_context, m_sources), -1);
  }
  return DoModalAt(kTemplateId, parent, kImagePage);
}
