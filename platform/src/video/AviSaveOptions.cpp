// AVISaveOptions: choosing how the video stream is coded, with a preview
// of its first frame through the chosen codec.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/TemplateWriter.h"
#include "platform/commctrl_bars.h"
#include "platform/listcontrols.h"
#include "platform/video.h"
#include "video/FrameDecoder.h"
#include "video/JpegFrames.h"
#include "video/SaveCodecs.h"

namespace platform {
namespace {


// One line of the codec list; `handler` is what Confirm hands back and what the saver later picks
// its coder by.
struct Codec {
  const char* name;
  DWORD handler;
  bool quality;  // whether the codec takes a quality
};
// No codec writes delta frames or keeps a data rate, so those boxes stay off.
constexpr Codec kFullFrames{"Full Frames (Uncompressed)", kFullFramesHandler, false};
constexpr Codec kMotionJpeg{"Motion JPEG", kMjpgHandler, true};
constexpr Codec kRle8{"RLE (8-bit only)", kRle8Handler, false};

// What the dialog's functions share. It lives on the stack of AVISaveOptions, which works because
// the dialog is modal, and is reached through DWLP_USER. `format` is empty unless the source is
// uncompressed and decodable, and `options`, the caller's own record, is written only by Confirm.
struct OptionsDialog {
  UINT flags;
  AVICOMPRESSOPTIONS* options;
  std::optional<VideoFormat> format;
  std::vector<uint8_t> firstFrame;  // the source picture, 24-bit bottom-up
  std::vector<uint8_t> preview;     // through the chosen codec
  std::vector<Codec> offered;
};

OptionsDialog* StateOf(HWND dialog) { return reinterpret_cast<OptionsDialog*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

const Codec& ChosenCodec(HWND dialog) {
  // A position in the combo box is also a position in `offered`, so both must be filled in the
  // same order.
  const std::vector<Codec>& offered = StateOf(dialog)->offered;
  LRESULT chosen = SendDlgItemMessageA(dialog, kAviCodecControl, CB_GETCURSEL, 0, 0);
  // With nothing selected the message answers a negative number, which falls back to the first
  // codec. The list must not be empty here; WM_INITDIALOG fills it before the first Refresh.
  return offered[chosen < 0 ? 0 : std::min<size_t>(static_cast<size_t>(chosen), offered.size() - 1)];
}

int Quality(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, kAviQualityControl, TBM_GETPOS, 0, 0)); }

// The preview is a bitmap the size of its box, the frame scaled to fit it
// keeping its shape.
void ShowPreview(HWND dialog) {
  OptionsDialog& state = *StateOf(dialog);
  HWND area = GetDlgItem(dialog, kAviPreviewControl);
  RECT box;
  GetClientRect(area, &box);
  if (!state.format || state.preview.empty() || box.right < 1 || box.bottom < 1) return;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made to match the screen, because a new memory context starts with a monochrome bitmap and
  // would give one like it.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  FillRect(memory, &box, GetSysColorBrush(COLOR_BTNFACE));
  BITMAPINFOHEADER header = state.format->PictureHeader();
  // The smaller ratio wins: a 640 by 480 frame in a 200 by 60 box scales by 0.125 to 80 by 60 and
  // starts 60 from the left. The filled background shows on both sides.
  double scale =
      std::min(static_cast<double>(box.right) / header.biWidth, static_cast<double>(box.bottom) / header.biHeight);
  // A very flat or narrow frame could round down to nothing, so each side keeps at least one
  // pixel.
  int width = std::max(1, static_cast<int>(header.biWidth * scale));
  int height = std::max(1, static_cast<int>(header.biHeight * scale));
  StretchDIBits(memory, (box.right - width) / 2, (box.bottom - height) / 2, width, height, 0, 0, header.biWidth,
                header.biHeight, state.preview.data(), reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS,
                SRCCOPY);
  // The bitmap must leave the memory context before that is deleted, as the control draws it from
  // then on.
  SelectObject(memory, old);
  DeleteDC(memory);
  // The control hands back the bitmap it showed before, which belongs to this code; without
  // deleting it each refresh would leak one.
  HBITMAP previous{
      static_cast<uint32_t>(SendMessageA(area, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(bitmap.value)))};
  if (previous) DeleteObject(previous);
}

// Brings the controls and the preview in line with the chosen codec. It reads both the list and
// the slider, so they must be set up first.
void Refresh(HWND dialog) {
  OptionsDialog& state = *StateOf(dialog);
  const Codec& codec = ChosenCodec(dialog);
  EnableWindow(GetDlgItem(dialog, kAviQualityControl), codec.quality);
  EnableWindow(GetDlgItem(dialog, kAviKeyFrameControl), FALSE);
  EnableWindow(GetDlgItem(dialog, kAviDataRateControl), FALSE);
  // Full frames and RLE keep every pixel, so they preview the frame itself.
  state.preview = state.firstFrame;
  std::vector<uint8_t> coded;
  // Coding the frame and decoding it again shows the loss at the chosen quality. If the encoder
  // fails, the plain frame copied above stays as the preview.
  if (codec.handler == kMjpgHandler && state.format && !state.preview.empty() &&
      EncodeJpeg(*state.format, state.firstFrame.data(), std::max(1, Quality(dialog)), &coded)) {
    VideoFormat jpeg = *state.format;
    // Only the compression changes, which tells DecodeSample to expect JPEG data; the size stays,
    // so the result fits the buffer already there.
    jpeg.compression = kMjpgHandler;
    DecodeSample(jpeg, coded.data(), coded.size(), state.preview.data());
  }
  ShowPreview(dialog);
}

void Confirm(HWND dialog) {
  OptionsDialog& state = *StateOf(dialog);
  const Codec& codec = ChosenCodec(dialog);
  state.options->fccType = streamtypeVIDEO;
  state.options->fccHandler = codec.handler;
  // The slider runs to 100 and the options to 10000, so 75 is stored as 7500; PrepareVideo divides
  // it back.
  state.options->dwQuality = static_cast<DWORD>(Quality(dialog)) * 100;
  // Each frame the saver writes is a key frame, whichever codec is chosen.
  state.options->dwKeyFrameEvery = 1;
  // Added to the flags already there, so the caller's other bits survive.
  state.options->dwFlags |= AVICOMPRESSF_VALID;
  EndDialog(dialog, TRUE);
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Has to be first: Refresh and the functions it calls find the state only through this slot.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      OptionsDialog& state = *reinterpret_cast<OptionsDialog*>(lParam);
      HWND codecs = GetDlgItem(dialog, kAviCodecControl);
      size_t chosen = 0;
      state.offered = {kFullFrames, kMotionJpeg};
      // RLE works on palette indices, so it is offered only when the source is known to have 8
      // bits a pixel.
      if (state.format && state.format->bits == 8) state.offered.push_back(kRle8);
      for (size_t i = 0; i < state.offered.size(); ++i) {
        SendMessageA(codecs, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state.offered[i].name));
        // Starts from the codec the caller's options name; a handler not in the list leaves the
        // first entry, full frames, selected.
        if (state.offered[i].handler == state.options->fccHandler) chosen = i;
      }
      SendMessageA(codecs, CB_SETCURSEL, chosen, 0);
      // Values beyond the scale, such as -1 seen as unsigned, stand for the default quality.
      DWORD quality = state.options->dwQuality > 10000 ? kDefaultQuality : state.options->dwQuality;
      SendDlgItemMessageA(dialog, kAviQualityControl, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
      SendDlgItemMessageA(dialog, kAviQualityControl, TBM_SETPOS, TRUE, static_cast<LPARAM>(quality / 100));
      // The caller's flags decide only whether these controls are seen; Refresh keeps the two
      // boxes disabled either way.
      ShowWindow(GetDlgItem(dialog, kAviKeyFrameControl), (state.flags & ICMF_CHOOSE_KEYFRAME) ? SW_SHOW : SW_HIDE);
      ShowWindow(GetDlgItem(dialog, kAviDataRateControl), (state.flags & ICMF_CHOOSE_DATARATE) ? SW_SHOW : SW_HIDE);
      ShowWindow(GetDlgItem(dialog, kAviPreviewControl), (state.flags & ICMF_CHOOSE_PREVIEW) ? SW_SHOW : SW_HIDE);
      Refresh(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) Confirm(dialog);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, FALSE);
      if (LOWORD(wParam) == kAviCodecControl && HIWORD(wParam) == CBN_SELCHANGE) Refresh(dialog);
      return TRUE;
    case WM_HSCROLL:
      // Every key, click or drag on the quality ends with TB_ENDTRACK.
      if (LOWORD(wParam) == TB_ENDTRACK) Refresh(dialog);
      return TRUE;
    // The last preview has no successor to push it out in ShowPreview, so it is deleted here.
    case WM_DESTROY: {
      HBITMAP preview{
          static_cast<uint32_t>(SendDlgItemMessageA(dialog, kAviPreviewControl, STM_GETIMAGE, IMAGE_BITMAP, 0))};
      if (preview) DeleteObject(preview);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// The stream's first frame as a 24-bit picture, when it is uncompressed.
void ReadFirstFrame(PAVISTREAM stream, OptionsDialog* state) {
  LONG size = 0;
  // Each early return up to the format check leaves `format` empty, which means no preview and no
  // RLE in the list. The dialog still opens.
  if (stream->ReadFormat(0, nullptr, &size) != AVIERR_OK || size <= 0) return;
  std::vector<uint8_t> format(static_cast<size_t>(size));
  if (stream->ReadFormat(0, format.data(), &size) != AVIERR_OK) return;
  state->format = VideoFormat::Of(format);
  if (!state->format || state->format->compression != BI_RGB || !state->format->Decodable()) {
    state->format.reset();
    return;
  }
  LONG bytes = 0;
  LONG samples = 0;
  // From here on the format is known, so a frame that cannot be read costs only the preview.
  if (stream->Read(0, 1, nullptr, 0, &bytes, &samples) != AVIERR_OK || bytes <= 0) return;
  std::vector<uint8_t> sample(static_cast<size_t>(bytes));
  if (stream->Read(0, 1, sample.data(), bytes, &bytes, &samples) != AVIERR_OK) return;
  state->firstFrame.assign(state->format->PictureStride() * static_cast<size_t>(state->format->height), 0);
  // A half-decoded picture is thrown away; ShowPreview draws nothing when the buffer is empty.
  if (!DecodeSample(*state->format, sample.data(), sample.size(), state->firstFrame.data())) state->firstFrame.clear();
}

void WriteTemplate(TemplateWriter& writer) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  writer.Header(style, 9, 250, 138, "Video Compression");
  // The label comes right before its control because its shortcut key moves the focus to the next
  // control that can take it. The same holds for the quality label.
  writer.Item(kChild, RECT{7, 9, 60, 17}, 0xFFFF, kStaticAtom, "&Compressor:");
  // There is no CBS_SORT, since sorting would break the match between list positions and
  // `offered`. The height includes the dropped-down list.
  writer.Item(kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, RECT{62, 7, 190, 80}, kAviCodecControl,
              kComboBoxAtom, "");
  writer.Item(kChild, RECT{7, 28, 120, 36}, 0xFFFF, kStaticAtom, "Compression &Quality:");
  writer.Item(kChild | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, RECT{7, 38, 190, 52}, kAviQualityControl, TRACKBAR_CLASSA,
              "");
  writer.Item(kChild | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{7, 58, 100, 70}, kAviKeyFrameControl, kButtonAtom,
              "&Key Frame Every");
  writer.Item(kChild | WS_TABSTOP | BS_AUTOCHECKBOX, RECT{7, 74, 100, 86}, kAviDataRateControl, kButtonAtom,
              "&Data Rate");
  writer.Item(kChild | SS_BITMAP, RECT{7, 92, 190, 131}, kAviPreviewControl, kStaticAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{196, 7, 243, 21}, IDOK, kButtonAtom, "OK");
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{196, 25, 243, 39}, IDCANCEL, kButtonAtom, "Cancel");
}

}  // namespace
}  // namespace platform

BOOL AVISaveOptions(HWND owner, UINT flags, int count, PAVISTREAM* streams, LPAVICOMPRESSOPTIONS* options) {
  using namespace platform;
  if (count <= 0 || streams == nullptr || options == nullptr) return FALSE;
  OptionsDialog state{flags, nullptr, std::nullopt, {}, {}, {}};
  // The first video stream's options go to the dialog and all others are cleared, later video
  // streams included. This happens before the dialog opens, so cancelling does not bring them
  // back.
  for (int i = 0; i < count; ++i) {
    AVISTREAMINFOW info{};
    if (streams[i] == nullptr || options[i] == nullptr || streams[i]->Info(&info, sizeof info) != AVIERR_OK) {
      return FALSE;
    }
    if (info.fccType == streamtypeVIDEO && state.options == nullptr) {
      state.options = options[i];
      ReadFirstFrame(streams[i], &state);
    } else {
      std::memset(options[i], 0, sizeof(AVICOMPRESSOPTIONS));
    }
  }
  // With no video there is nothing to choose, which counts as success without showing a dialog.
  if (state.options == nullptr) return TRUE;
  TemplateWriter writer;
  WriteTemplate(writer);
  // Comparing with TRUE turns both a cancel and a dialog that could not be created into FALSE.
  return DialogBoxIndirectParamA(nullptr, writer.Data(), owner, OptionsProc, reinterpret_cast<LPARAM>(&state)) == TRUE
             ? TRUE
             : FALSE;
}
