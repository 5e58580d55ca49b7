/*
 * Runs the modal Resize dialog and hands its settings back as a record. Opening it loads the
 * stored record, replaces the target sizes and resolution with the image's own, and fills two
 * pages, of which the chosen method shows one. Changes to a page, unit, resolution or method then
 * meet in UpdateInfo, which works out the new size, writes the info texts and keeps the size in
 * pixels. OK commits typed text, computes once more, stores the record and copies it to the
 * result, while Cancel stores nothing.
 */
#include "app/dialogs/document/DlgSize.h"

#include <cstring>

#include "app/dialogs/common/DialogKey.h"
#include "app/dialogs/document/NewDocRecord.h"
#include "app/dialogs/document/TypedFields.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "platform/notify.h"
#include "platform/window.h"

namespace {

constexpr char kKeyName[] = "DlgSize";
constexpr UINT kSizeFormat = 28315;
constexpr uint32_t kByteSizeFormat = 0x50013;
// The ids repeat constants of DlgSize: 5244, 1179, 5245 and 1181 are the four texts UpdateInfo
// writes, 1176 and 1177 the two unit panes. Keep both lists in step.
constexpr DetailControl kInfoControls[] = {{5256, 0}, {5257, 0}, {5259, 0}, {5260, 0}, {5244, 0}, {1179, 0},
                                           {5245, 0}, {1181, 0}, {1176, 0}, {1177, 0}, {1468, 0}};

// Leaves a control alone when it already shows the text, since UpdateInfo rewrites four of them on
// every change. The comparison sees at most 255 characters, so a longer text would be set again
// each time.
void SetTextIfChanged(HWND window, int id, const String& text) {
  char shown[256] = {};
  GetDlgItemTextA(window, id, shown, sizeof shown);
  if (std::strcmp(shown, text) != 0) SetDlgItemTextA(window, id, text);
}

// Takes both sides in pixels and converts them with one resolution for the two axes. Pixels are
// shown whole, other units with two decimals.
String SizeText(double width, double height, double resolution, int32_t unit) {
  LengthPane::ConvertValue(&width, resolution, LengthPane::kPixels, unit);
  LengthPane::ConvertValue(&height, resolution, LengthPane::kPixels, unit);
  const int decimals = unit == LengthPane::kPixels ? 0 : 2;
  String w;
  FormatNumber(w, width, static_cast<uint32_t>(unit), decimals);
  String h;
  FormatNumber(h, height, static_cast<uint32_t>(unit), decimals);
  String format;
  format.LoadString(kSizeFormat);
  String text;
  text.Format(format.c_str(), w, h);
  return text;
}

String Bytes(uint64_t bytes) {
  String text;
  FormatNumber(text, static_cast<double>(bytes), kByteSizeFormat, 0);
  return text;
}

// Drops the fraction, so 99.9 becomes 99. The negated test also turns NaN into 0, and the upper
// limit is checked before the cast because converting an out-of-range double is undefined.
int32_t Pixels(double value) {
  if (!(value > 0)) return 0;
  return value >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(value);
}

}  // namespace

// The caller's record is written only after OK; a cancelled dialog leaves it as it was.
Status ChooseNewSize(HWND owner, const ResizeSource& source, DlgSizeRecord& result) {
  DlgSize dialog(source);
  if (dialog.Run(owner) == 0) return kStatusFailed;
  result = dialog.Result();
  return kStatusOk;
}

DlgSize::DlgSize(const ResizeSource& source)
    : m_source(source), m_info(kInfoButton), m_currentUnit(0), m_newUnit(0) {
  // An image side is at least 1 from here on, so the size computations don't start from zero or a
  // negative number.
  if (m_source.width < 1) m_source.width = 1;
  if (m_source.height < 1) m_source.height = 1;
  m_info.AddControls(kInfoControls, static_cast<int>(std::size(kInfoControls)));
}

DlgSize::~DlgSize() = default;

// The result doubles as the index into m_pages: 1 for stretch, 0 for changing the dimensions and
// also while there is no window.
uint32_t DlgSize::Method() const {
  return GetHandle() && IsDlgButtonChecked(GetHandle(), kStretch) == BST_CHECKED ? 1 : 0;
}

void DlgSize::OnInitDialog(HWND window) {
  m_currentUnit.Create(window, kCurrentUnit, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LengthPane::kUnitOnly);
  m_newUnit.Create(window, kNewUnit, WS_CHILD | WS_VISIBLE | WS_TABSTOP | LengthPane::kUnitOnly);
  m_resolution.Create(window, kResolution, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_resolution.SetDpi(m_source.resolution);
  m_currentUnit.SetResolution(m_source.resolution);
  m_newUnit.SetResolution(m_source.resolution);

  {
    const DialogKey key(kKeyName, DialogKey::Access::kRead);
    DlgSizeRecord::Bytes bytes{};
    // Without stored data of this size the record keeps its built-in defaults.
    if (key.ReadBinary("Data", bytes.data(), DlgSizeRecord::kSize)) m_record.Unpack(bytes.data(), bytes.size());
  }
  // Both pages start from the image's own size at its resolution.
  for (ResizePageRecord& page : m_record.pages) {
    // This overwrites the size just loaded from the registry. 600 pixels at a resolution of 300
    // give 2 * 25400000 = 50800000.
    page.toWidth = static_cast<int64_t>(static_cast<double>(m_source.width) / m_source.resolution * 25400000.0);
    page.toHeight = static_cast<int64_t>(static_cast<double>(m_source.height) / m_source.resolution * 25400000.0);
  }
  m_record.resolution = m_source.resolution;

  // Filling the controls can send change notifications; the flag makes UpdateInfo ignore them
  // until both pages exist and hold their values.
  m_updating = true;
  for (uint32_t n = 0; n < 2; ++n) {
    m_pages[n] = std::make_unique<ResizePage>(n, m_source);
    m_pages[n]->Create(window, static_cast<UINT>(kPagePlaceholders[n]));
    m_pages[n]->ShowValues(m_record.pages[n]);
  }
  m_resolution.SelectUnit(static_cast<int32_t>(m_record.resolutionUnit));
  m_currentUnit.SelectUnit(static_cast<int32_t>(m_record.currentUnit));
  m_newUnit.SelectUnit(static_cast<int32_t>(m_record.newUnit));
  m_info.OnInitDialog(window);
  m_info.SetExpanded(m_record.infoShown != 0, true);
  CheckRadioButton(window, kChangeDimensions, kStretch, m_record.method == 1 ? kStretch : kChangeDimensions);
  // Must be cleared before the UpdateInfo call below, which would otherwise return without writing
  // the texts. The radio buttons are set by now, and Method() reads them.
  m_updating = false;
  ShowMethodPage();
  UpdateInfo(0);
}

void DlgSize::ShowMethodPage() {
  const uint32_t method = Method();
  for (uint32_t n = 0; n < 2; ++n) {
    if (m_pages[n] && m_pages[n]->GetHandle()) ShowWindow(m_pages[n]->GetHandle(), n == method ? SW_SHOW : SW_HIDE);
  }
}

// The argument is the page's notification code for the side just edited, or 0 when neither side
// leads.
void DlgSize::UpdateInfo(uint32_t changed) {
  ResizePage* page = m_pages[Method()].get();
  if (m_updating || page == nullptr) return;
  // Which side was edited matters only when the other has to follow it.
  if (!page->KeepsAspect()) changed = 0;
  const auto width = static_cast<double>(m_source.width);
  const auto height = static_cast<double>(m_source.height);
  double resolution = m_source.resolution;
  m_resolution.GetDpi(&resolution);
  // The current size is measured at the image's resolution, the new one at the resolution in the
  // pane. Changing the pane therefore leaves this text alone.
  SetTextIfChanged(GetHandle(), kCurrentSize, SizeText(width, height, m_source.resolution, m_currentUnit.GetUnit()));
  ResizeValues values = page->Values();
  const NewSize size = ComputeNewSize(width, height, page->KeepsAspect(), changed, values);
  page->ShowFollowed(values, changed);
  SetTextIfChanged(GetHandle(), kNewSize, SizeText(size.width, size.height, resolution, m_newUnit.GetUnit()));
  // OnOK stores these two, and the byte estimate below uses them too, so the text and the record
  // describe the same whole pixels.
  m_newWidth = Pixels(size.width);
  m_newHeight = Pixels(size.height);
  SetTextIfChanged(GetHandle(), kCurrentBytes,
                   Bytes(EstimateDocumentBytes(m_source.width, m_source.height, m_source.layers, m_source.frames,
                                               m_source.bitsPerPixel)));
  SetTextIfChanged(GetHandle(), kNewBytes,
                   Bytes(EstimateDocumentBytes(m_newWidth, m_newHeight, m_source.layers, m_source.frames,
                                               m_source.bitsPerPixel)));
}

void DlgSize::OnOK() {
  // If a typed field can't be committed the dialog stays open and nothing is stored.
  if (!CommitTypedFields(GetHandle())) return;
  // The commit may have changed a page, so the pixel size is computed again before it goes into
  // the record.
  UpdateInfo(0);
  m_record.currentUnit = static_cast<uint32_t>(m_currentUnit.GetUnit());
  m_record.newUnit = static_cast<uint32_t>(m_newUnit.GetUnit());
  // The hidden page is saved as well, so its settings survive a switch of method.
  for (uint32_t n = 0; n < 2; ++n) m_record.pages[n] = m_pages[n]->ReadValues();
  m_record.method = Method();
  m_record.infoShown = m_info.IsExpanded() ? 1 : 0;
  m_record.newWidth = m_newWidth;
  m_record.newHeight = m_newHeight;
  m_record.resolutionUnit = static_cast<uint32_t>(m_resolution.GetUnitKind());
  double resolution = m_record.resolution;
  m_resolution.GetDpi(&resolution);
  m_record.resolution = resolution;
  DialogKey key(kKeyName, DialogKey::Access::kWrite);
  const DlgSizeRecord::Bytes bytes = m_record.Pack();
  key.WriteBinary("Data", bytes.data(), DlgSizeRecord::kSize);
  m_result = m_record;
  EndModal(GetHandle(), 1);
}

INT_PTR DlgSize::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The info part sees each message first, and handling goes on below whatever it does with it.
  m_info.HandleMessage(window, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      OnInitDialog(window);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const auto from = static_cast<int>(header->idFrom);
      if (from == kPagePlaceholders[0] || from == kPagePlaceholders[1]) {
        UpdateInfo(header->code == ResizePage::kWidthChanged || header->code == ResizePage::kHeightChanged ? header->code
                                                                                                            : 0);
        ShowMethodPage();
      } else if (from == kResolution) {
        double resolution = m_source.resolution;
        m_resolution.GetDpi(&resolution);
        // Both pages get the new resolution, so the hidden one is up to date when the method
        // changes.
        for (auto& page : m_pages) page->SetResolution(resolution);
        UpdateInfo(0);
      } else if (from == kCurrentUnit || from == kNewUnit) {
        UpdateInfo(0);
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kChangeDimensions:
        case kStretch:
          UpdateInfo(0);
          ShowMethodPage();
          return TRUE;
        case IDOK:
          OnOK();
          return TRUE;
        case IDCANCEL:
          EndModal(window, 0);
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
