#include "views/documents/Document.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"

namespace {

constexpr int64_t kConvertedFrameDelayNs = 100000000;

}  // namespace

Document::Document(DocKind kind) : m_kind(kind), m_reloadAfterSave(Preferences().Undo_ReloadAfterSave) {}

Document::~Document() = default;

void Document::GetTypeName(String& name) { name = ""; }

void Document::GetTypeDisplayName(String& name) {
  name = "";
  if (m_kind == DocKind::kBitmap) name.LoadString(kBitmapDisplayNameId);
  if (m_kind == DocKind::kAnimation) name.LoadString(kAnimationDisplayNameId);
}

uint16_t Document::GetTypeIcon() {
  if (m_kind == DocKind::kBitmap) return kBitmapIconId;
  if (m_kind == DocKind::kAnimation) return kAnimationIconId;
  return 0;
}

Status Document::GetWindowClassInfo(WindowClassInfo& info) {
  if (m_kind == DocKind::kNone) return kStatusFailed;
  info.extension = "";
  GetTypeDisplayName(info.typeName);
  info.iconId = GetTypeIcon();
  info.className = m_kind == DocKind::kBitmap ? kBitmapWindowClass : kAnimationWindowClass;
  return kStatusOk;
}

void Document::GetTitleSuffix(String& suffix) {
  if ((Preferences().Window_TitleFlags & 1) == 0 || m_undoDisabled == 0) return;
  String text;
  if (!text.LoadString(kUndoDisabledSuffixId)) return;
  suffix += " ";
  suffix += text;
}

String ConvertedFrameName(const String& title) {
  int dot = title.ReverseFindChar('.');
  int slash = title.FindOneOf("/\\") < 0 ? -1 : std::max(title.ReverseFindChar('/'), title.ReverseFindChar('\\'));
  if (dot <= 0 || dot < slash) return title;
  return title.Left(dot);
}

void PrepareConvertedData(DocData& copy, const String& title) {
  copy.SetSourcePlugin(DocDataBase::kNoPlugin);
  copy.SetExportPlugin(DocDataBase::kNoPlugin);
  if (copy.FrameCount() < 1) return;
  copy.SetFrameDelay(0, TimeSpan(kConvertedFrameDelayNs));
  copy.SetFrameName(0, ConvertedFrameName(title).c_str());
}
