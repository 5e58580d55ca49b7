/*
 * Runs a save dialog whose file name field is hidden, in which the user picks a folder, a naming
 * rule and the frames to export. ShowRecord writes m_record to the controls, ReadControls reads it
 * back, and Refresh does the latter and rebuilds the preview of names. When the user confirms,
 * Validate copies m_record to m_committed, and Run then completes that copy with the plug-in and
 * the folder. SetFrames belongs before Run, because the preview stays empty without content.
 */
#include "app/dialogs/frames/DlgExportFrames.h"

#include <sys/stat.h>

#include <random>
#include <vector>

#include "app/dialogs/frames/ExportFramesSettings.h"
#include "app/preferences/FrameSettings.h"
#include "framework/core/presets/AppServices.h"
#include "operations/files/ExportPlan.h"
#include "platform/common_dialogs.h"
#include "platform/window.h"

namespace {

constexpr UINT kFramesTitle = 5250;
constexpr UINT kInvalidNameText = 5260;
constexpr UINT kProgramTitle = 5033;
constexpr uint32_t kBoxFlags = 9;
constexpr int kBaseNameLimit = 130;
constexpr int kSystemFileName = 1152;
constexpr int kNameBytes = 260;
// One more than the preview shows, so that it knows names were left out.
constexpr int32_t kPreviewFrames = 26;
constexpr int kDummyTries = 1000;

// The system dialog needs a name to accept OK; the user chooses only the
// folder, so any name that is no folder here will do.
String DummyName() {
  std::minstd_rand random(std::random_device{}());
  for (int i = 0; i < kDummyTries; ++i) {
    String name;
    name.Format("xivaP%x", static_cast<unsigned>(random()));
    struct stat info {};
    // Only an existing folder is turned down, as the system dialog would open it instead of
    // accepting OK. After kDummyTries clashes the name is empty.
    if (stat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return name;
  }
  return String();
}

String ItemText(HWND window, int id) {
  char text[kNameBytes + 1] = {};
  GetDlgItemTextA(window, id, text, kNameBytes);
  return text;
}

}  // namespace

void ExportedFrames(uint32_t mode, const FrameLayerSelection& selection, uint32_t frameCount,
                    FrameLayerSelection& frames) {
  // The whole selection is copied first so that its layers come along; modes other than 1 then
  // replace just the frames. With five frames and current frame 3, mode 0 gives frame 3 and mode 2
  // gives frames 0 to 4. Without a current frame, mode 0 gives none.
  frames = selection;
  if (mode == 1) return;
  frames.AssignFrames(FrameLayerSelection());
  if (mode == 0 && selection.CurrentFrame() >= 0) {
    frames.AddFrame(static_cast<uint32_t>(selection.CurrentFrame()));
  } else if (mode == 2 && frameCount > 0) {
    // The test for an empty content matters because frameCount is unsigned, and 0 - 1 would wrap
    // to the largest value.
    frames.AddFrameRange(0, frameCount - 1);
  }
}

DlgExportFrames::DlgExportFrames(PluginCatalog* catalog, SaveOptionsSheet* options)
    : DocFileDlg(catalog, options), m_record(DefaultExportFramesRecord()), m_committed(m_record) {}

void DlgExportFrames::SetFrames(const FrameLayerSelection& selection, RefPtr<DocData> data) {
  m_selection = selection;
  m_data = data;
  // The save options preview one picture: the current frame as a bitmap.
  RefPtr<DocData> picture(new DocData(data->Manager()));
  FrameLayerSelection current;
  ExportedFrames(0, selection, static_cast<uint32_t>(data->FrameCount()), current);
  // On failure no source is set for the save options, but m_selection and m_data are already in
  // place, so the preview of names still works.
  if (data->CopySelectionTo(*picture, current, false) != kStatusOk) return;
  // In the picture the copied frame is number 0, whatever its number was in the content, so the
  // selection is built anew and takes over only the layers.
  FrameLayerSelection first;
  first.AddFrame(0);
  first.SetCurrentFrame(0);
  first.AssignLayers(current);
  first.SetCurrentLayer(current.CurrentLayer());
  SetSource(kDocKindBitmap, picture, first);
}

int DlgExportFrames::Run() {
  m_record = LoadExportFramesRecord();
  LoadLastPathFrom(kKeyName);
  String title;
  title.LoadString(kTitleText);
  const String dummy = DummyName();
  const int result = RunRestarting(kSaveWithoutPrompt, dummy.c_str(), kTemplateId, PositionOfPlugin(m_record.filterIndex),
                                   OFN_NOVALIDATE, title.c_str());
  // Kept whether or not the user confirmed, with the type the dialog ended on.
  if (ChosenPlugin() >= 0) m_record.filterIndex = ChosenPlugin();
  SaveExportFramesRecord(m_record);
  SaveLastPathTo(kKeyName);
  if (result == 0) return 0;
  // Validate made its copy while the dialog was still open, so the type it ended on has to be
  // added here.
  m_committed.filterIndex = m_record.filterIndex;
  // A path that does not fit the record turns a confirmed dialog into a result of 0, as if it had
  // been cancelled.
  return PlaceBaseNameInFolder(m_committed, GetFolder()) ? result : 0;
}

void DlgExportFrames::OnInitTemplate(HWND hookWindow) {
  m_frames.Create(hookWindow, kFramesPane);
  String label;
  label.LoadString(kFramesTitle);
  m_frames.SetLabel(label.c_str());
  // The preview takes the place of the name field, which the user never fills.
  const HWND dialog = GetParent(hookWindow);
  const HWND field = GetDlgItem(dialog, kSystemFileName);
  RECT place{};
  GetWindowRect(field, &place);
  // GetWindowRect answers in screen coordinates, while a child window is placed in those of its
  // parent. The rectangle is converted as two points, hence the 2.
  MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&place), 2);
  m_preview = CreateWindowExA(WS_EX_CLIENTEDGE, "static", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_ENDELLIPSIS,
                              place.left, place.top + 2, place.right - place.left, place.bottom - place.top, dialog,
                              HMENU(UINT(kPreview)), nullptr, nullptr);
  SendMessageA(m_preview, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value), 0);
  ShowWindow(field, SW_HIDE);
  // Hidden and disabled, so that the field takes neither focus nor typing.
  EnableWindow(field, FALSE);
  SendDlgItemMessageA(hookWindow, kBaseName, EM_LIMITTEXT, kBaseNameLimit, 0);
  ShowRecord(hookWindow);
}

void DlgExportFrames::ShowRecord(HWND hookWindow) {
  // Filling the controls raises notifications such as EN_CHANGE. Unless they are held back,
  // Refresh would read half-filled controls back over m_record.
  m_updating = true;
  CheckRadioButton(hookWindow, kFrameNames, kByBaseName, m_record.useFrameNames ? kFrameNames : kByBaseName);
  // A stored mode outside 0 to 2 is shown as 1, and the Refresh below then reads that 1 back into
  // m_record.
  m_frames.SetValue(m_record.framesMode >= 0 && m_record.framesMode <= 2 ? static_cast<uint32_t>(m_record.framesMode)
                                                                         : 1);
  SetDlgItemTextA(hookWindow, kBaseName, BaseNameOf(m_record).c_str());
  m_updating = false;
  Refresh(hookWindow);
}

void DlgExportFrames::ReadControls(HWND hookWindow) {
  m_record.useFrameNames = IsDlgButtonChecked(hookWindow, kFrameNames) == BST_CHECKED ? 1 : 0;
  m_record.framesMode = static_cast<int32_t>(m_frames.GetValue());
  SetBaseName(m_record, ItemText(hookWindow, kBaseName));
}

void DlgExportFrames::Refresh(HWND hookWindow) {
  ReadControls(hookWindow);
  EnableWindow(GetDlgItem(hookWindow, kBaseName), m_record.useFrameNames ? FALSE : TRUE);
  // There is nothing to draw on before OnInitTemplate has made the preview or after WM_DESTROY has
  // cleared it.
  if (!m_data || !m_preview) return;
  FrameLayerSelection frames;
  ExportedFrames(static_cast<uint32_t>(m_record.framesMode), m_selection, static_cast<uint32_t>(m_data->FrameCount()),
                 frames);
  // The plan is rebuilt on each change of the base name, so it is kept short even for a content
  // with thousands of frames.
  frames.TruncateFrames(kPreviewFrames);
  String extension;
  GetTypeExtension(ShownType(), extension);
  const uint32_t mode = m_record.useFrameNames ? 0 : kExportBaseName | kExportNumbered;
  std::vector<String> names;
  for (const ExportEntry& entry : BuildExportPlan(*m_data, frames, extension, mode, BaseNameOf(m_record),
                                                  Preferences().ExportFrames_MinFrameNumChars)) {
    names.push_back(entry.file);
  }
  SetWindowTextA(m_preview, ExportPreviewText(names).c_str());
}

bool DlgExportFrames::Validate(HWND hookWindow) {
  ReadControls(hookWindow);
  if (!IsValidExportBaseName(BaseNameOf(m_record))) {
    // Without the services the message is left out, but the name is still refused.
    if (AppServices* services = AppServices::Get()) {
      String text;
      String caption;
      text.LoadString(kInvalidNameText);
      caption.LoadString(kProgramTitle);
      services->ShowMessageBox(hookWindow, text, caption, MB_ICONEXCLAMATION, kBoxFlags, 0);
    }
    SetFocus(GetDlgItem(hookWindow, kBaseName));
    return false;
  }
  m_committed = m_record;
  return true;
}

// Takes the name of a file picked in the list as the base name and switches to naming by base
// name: "/a/walk.01.png" gives "walk.01". A name without a dot, like the dummy name, changes
// nothing.
void DlgExportFrames::TakeSelectedName(HWND hookWindow) {
  char spec[kNameBytes + 1] = {};
  SendMessageA(GetParent(hookWindow), CDM_GETSPEC, kNameBytes, reinterpret_cast<LPARAM>(spec));
  String name(spec);
  const int slash = name.ReverseFindChar('/');
  if (slash >= 0) name = name.Right(name.GetLength() - slash - 1);
  const int dot = name.ReverseFindChar('.');
  if (dot < 0) return;
  m_updating = true;
  SetDlgItemTextA(hookWindow, kBaseName, name.Left(dot).c_str());
  CheckRadioButton(hookWindow, kFrameNames, kByBaseName, kByBaseName);
  m_updating = false;
  Refresh(hookWindow);
}

UINT_PTR DlgExportFrames::OnNotify(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const UINT_PTR answer = DocFileDlg::OnNotify(hookWindow, message, wParam, lParam);
    OnInitTemplate(hookWindow);
    return answer;
  }
  if (message == WM_DESTROY) {
    // The pane goes with the template, the preview with the system dialog.
    m_preview = HWND{};
    return DocFileDlg::OnNotify(hookWindow, message, wParam, lParam);
  }
  // While the code itself sets controls, messages pass straight to the base class and cause no
  // Refresh.
  if (m_updating) return DocFileDlg::OnNotify(hookWindow, message, wParam, lParam);
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == CDN_FILEOK) {
      if (Validate(hookWindow)) return DocFileDlg::OnNotify(hookWindow, message, wParam, lParam);
      // A hook keeps the dialog open only when it sets a non-zero message result and also returns
      // non-zero.
      SetWindowLongPtrA(hookWindow, DWLP_MSGRESULT, 1);
      return 1;
    }
    // The base class handles the notification before the preview is rebuilt, since Refresh asks it
    // for the shown type.
    const UINT_PTR answer = DocFileDlg::OnNotify(hookWindow, message, wParam, lParam);
    if (header->code == CDN_INITDONE) {
      // The name field is hidden, so the focus goes to the OK button instead.
      SetFocus(GetDlgItem(GetParent(hookWindow), IDOK));
      Refresh(hookWindow);
    } else if (header->code == CDN_TYPECHANGE) {
      Refresh(hookWindow);
    } else if (header->code == CDN_SELCHANGE) {
      TakeSelectedName(hookWindow);
    } else if (header->idFrom == static_cast<UINT_PTR>(kFramesPane)) {
      Refresh(hookWindow);
    }
    return answer;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    // The edit field counts only when its text changed; for the two radio buttons any notification
    // will do.
    if ((id == kBaseName && HIWORD(wParam) == EN_CHANGE) || id == kFrameNames || id == kByBaseName) {
      Refresh(hookWindow);
      return 1;
    }
    // Only brings m_record up to date; the button press itself still goes on to the base class.
    if (id == kOptionsButton) ReadControls(hookWindow);
  }
  return DocFileDlg::OnNotify(hookWindow, message, wParam, lParam);
}
