/*
 * Turns a bitmap document into a one-frame animation document. InstallCreateAnimation puts a
 * handler on the command processor that unwraps the context's DocumentBridge and hands its
 * document to ConvertToAnimation. That copies the content under the source's lock, prepares the
 * copy as an animation and opens it in a new window.
 */
#include "app/documents/CreateAnimation.h"

#include <new>
#include <string>

#include "app/documents/DocumentBridge.h"
#include "app/documents/NewDocuments.h"
#include "pluginhost/contract/DocumentInfo.h"

namespace {

constexpr int64_t kFirstFrameDelayNs = 100'000'000;

// The title without its file's extension, as the frame's name.
std::string FrameNameOf(const String& title) {
  std::string name(title.c_str());
  // The last dot counts, so "walk.v2.bmp" gives "walk.v2". A dot at position 0 is kept, as ".bmp"
  // would otherwise leave an empty name.
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

RefPtr<Document> ConvertToAnimation(MDIFrame& frame, Document& bitmap) {
  DocData* source = bitmap.Data();
  if (bitmap.Kind() != DocKind::kBitmap || !source) return RefPtr<Document>();
  RefPtr<DocData> copy(new (std::nothrow) DocData(source->Manager()));
  if (!copy) return RefPtr<Document>();
  // The lock spans just the copy, and it is released before the status is checked, so a failed
  // copy leaves the source unlocked too.
  source->Lock();
  const Status copied = source->CopyTo(*copy, false);
  source->Unlock();
  if (copied != kStatusOk) return RefPtr<Document>();
  // The animation has no file yet: saving it asks for a name and a format.
  copy->SetSourcePlugin(DocDataBase::kNoPlugin);
  copy->SetExportPlugin(DocDataBase::kNoPlugin);
  copy->SetImageFlags(copy->Info().flags | kImageIsAnimation);
  copy->SetFrameDelay(0, TimeSpan{kFirstFrameDelayNs});
  copy->SetFrameName(0, FrameNameOf(bitmap.GetTitle()).c_str());
  RefPtr<Document> animation = OpenNewDocument(frame, kDocKindAnimation, *copy, nullptr, bitmap.IsModified() != 0);
  if (animation) animation->RedrawCurrentFrame(false);
  return animation;
}

void InstallCreateAnimation(DocCommandProcessor& processor, MDIFrame& frame) {
  processor.SetHandler(265, [&frame](CmdContext& context) {
    auto* bridge = dynamic_cast<DocumentBridge*>(context.document.Get());
    if (!bridge || bridge->Doc().Kind() != DocKind::kBitmap) return kStatusInvalidArgument;
    return ConvertToAnimation(frame, bridge->Doc()) ? kStatusOk : kStatusFailed;
  });
}
