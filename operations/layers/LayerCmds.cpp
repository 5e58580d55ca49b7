/*
 * Carries out the layer commands of a window and tells the layer panel and the document's windows
 * about the result. Changes to visibility and exclusiveness go through ChangeLayers, which checks
 * the document, edits the content under its lock and notifies on success. Queries take the same
 * lock but skip the busy check. The selection of the active window lives in the layer panel, that
 * of another window in the window itself, and the selection methods choose between them.
 */
#include "operations/layers/LayerCmds.h"

#include <algorithm>

#include "operations/base/DocumentLock.h"

namespace {

constexpr uint32_t kBroadcastRedraw = 4;
constexpr uint32_t kWindowsUpdate = 0x2C0;
constexpr uint32_t kWindowsRedraw = 0x48;

}  // namespace

OpDocument* LayerCmds::PictureDocument(OpWindow* window) {
  return window && window->HasPictureDocument() ? window->Document() : nullptr;
}

bool LayerCmds::IsActive(OpWindow* window) { return window && m_frame.ActiveWindow().Get() == window; }

// The change runs on the content under the document lock and returns a status; anything but
// kStatusOk suppresses the notification. A busy document is turned away before the lock is taken.
template <typename Change>
Status LayerCmds::ChangeLayers(OpWindow* window, Change&& change) {
  OpDocument* document = PictureDocument(window);
  if (!document) {
    return kStatusInvalidArgument;
  }
  if (document->Busy()) {
    return kStatusDocumentBusy;
  }
  Status status;
  {
    DocumentLock lock(*document);
    RefPtr<DocData> content = document->Content();
    status = change(*content);
  }
  // Notification comes after the lock's scope has ended, so panel and windows are not updated
  // while this method holds it.
  if (status == kStatusOk) {
    NotifyLayerChange(window, kChangeVisibility);
  }
  return status;
}

int32_t LayerCmds::GetCurrentLayer(OpWindow* window) { return PictureDocument(window) ? window->CurrentLayer() : 0; }

int32_t LayerCmds::GetLayerCount(OpWindow* window) {
  OpDocument* document = PictureDocument(window);
  if (!document) {
    return 0;
  }
  DocumentLock lock(*document);
  return document->Content()->LayerCount();
}

void LayerCmds::SetCurrentLayer(OpWindow* window, int32_t index) {
  if (!window || !window->Document()) {
    return;
  }
  const int32_t last = GetLayerCount(window) - 1;
  // With three layers, index 7 becomes 2 and -4 becomes 0. With no layers last is -1, and the
  // outer max still gives 0.
  window->SetCurrentLayer(std::max(0, std::min(index, last)));
  NotifyLayerChange(window, kChangeCurrentLayer);
}

Status LayerCmds::ShowOnlyLayer(OpWindow* window, int32_t index) {
  return ChangeLayers(window, [index](DocData& content) {
    // An index outside the range matches no layer and so hides them all.
    for (int32_t i = 0; i < content.LayerCount(); ++i) {
      content.Layer(i).SetVisible(i == index);
    }
    return kStatusOk;
  });
}

Status LayerCmds::SetAllLayersVisible(OpWindow* window, bool on) {
  return ChangeLayers(window, [on](DocData& content) {
    for (int32_t i = 0; i < content.LayerCount(); ++i) {
      content.Layer(i).SetVisible(on);
    }
    return kStatusOk;
  });
}

Status LayerCmds::SetLayerVisible(OpWindow* window, bool on, int32_t index) {
  return ChangeLayers(window, [on, index](DocData& content) {
    if (index < 0 || index >= content.LayerCount()) {
      return kStatusInvalidArgument;
    }
    content.Layer(index).SetVisible(on);
    return kStatusOk;
  });
}

Status LayerCmds::ToggleSelectedLayersVisible(OpWindow* window) {
  if (!PictureDocument(window)) {
    return kStatusInvalidArgument;
  }
  FrameLayerSelection selection;
  // Read before ChangeLayers, so the panel is not queried while the document is locked.
  const Status read = GetWindowFrameSelection(window, selection);
  if (read != kStatusOk) {
    return read;
  }
  const Status changed = ChangeLayers(window, [&selection](DocData& content) {
    for (const uint32_t index : selection.Layers().Items()) {
      const int32_t layer = static_cast<int32_t>(index);
      // The selection can name layers the content does not have; those are passed over.
      if (layer < content.LayerCount()) {
        content.Layer(layer).SetVisible(!content.Layer(layer).IsShown());
      }
    }
    return kStatusOk;
  });
  // The document was checked above and the change itself returns kStatusOk, so busy is the failure
  // left to report.
  return changed == kStatusDocumentBusy ? changed : read;
}

Status LayerCmds::SetLayerExclusive(OpWindow* window, bool on, int32_t index) {
  const Status status = ChangeLayers(window, [on, index](DocData& content) {
    // The index is passed on without a range check here, unlike in SetLayerVisible.
    content.SetExclusive(index, on);
    return kStatusOk;
  });
  return status;
}

Status LayerCmds::IsLayerVisible(OpWindow* window, int32_t index) {
  OpDocument* document = PictureDocument(window);
  if (!document) {
    return kStatusInvalidArgument;
  }
  DocumentLock lock(*document);
  RefPtr<DocData> content = document->Content();
  // Answers 1 for a shown layer and 0 for a hidden one or an index out of range. The return type
  // is shared with the status codes, so a window without a picture document gives
  // kStatusInvalidArgument and not a yes or no.
  return index >= 0 && index < content->LayerCount() && content->Layer(index).IsShown() ? 1 : 0;
}

uint32_t LayerCmds::IsLayerExclusive(OpWindow* window, int32_t index) {
  OpDocument* document = PictureDocument(window);
  if (!document) {
    return 0;
  }
  DocumentLock lock(*document);
  RefPtr<DocData> content = document->Content();
  return index >= 0 && index < content->LayerCount() && (content->Layer(index).flags & kLayerExclusive) ? 1 : 0;
}

uint32_t LayerCmds::IsCurrentLayerExclusive(OpWindow* window) {
  return PictureDocument(window) ? IsLayerExclusive(window, window->CurrentLayer()) : 0;
}

Status LayerCmds::GetWindowFrameSelection(OpWindow* window, FrameLayerSelection& selection) {
  if (!window) {
    return kStatusInvalidArgument;
  }
  if (!IsActive(window)) {
    window->GetViewSelection(selection);
    return kStatusOk;
  }
  // The panel holds the active window's current selection, so the window's own view selection is
  // not consulted for it.
  return m_frame.Layers().GetLayerSelection(selection);
}

Status LayerCmds::SetWindowFrameSelection(OpWindow* window, const FrameLayerSelection& selection) {
  if (!window) {
    return kStatusOk;
  }
  if (IsActive(window)) {
    LayerPanel& panel = m_frame.Layers();
    // The panel is filled for this window before the selection is set, and its controls are
    // refreshed last to follow both.
    panel.Fill(window, false);
    panel.SetLayerSelection(selection);
    panel.RefreshControls();
  } else {
    window->SetViewSelection(selection);
  }
  return kStatusOk;
}

void LayerCmds::NotifyLayerChange(OpWindow* window, uint32_t flags) {
  // The panel hears of the change only if the window is the active one, but the broadcast goes to
  // the document's windows in either case.
  NotifyLayerPanel(window, flags);
  if (window && window->Document()) {
    BroadcastLayerChange(*window->Document(), flags);
  }
}

void LayerCmds::NotifyLayerPanel(OpWindow* window, uint32_t flags) {
  if (!IsActive(window)) {
    return;
  }
  // The low two bits are read as one number: 1 refills the panel, with bit 8 passed on to Fill,
  // and 2 merely repaints its items. 0 and 3 leave the panel alone.
  switch (flags & 3) {
    case 1:
      m_frame.Layers().Fill(window, (flags & 8) != 0);
      break;
    case 2:
      m_frame.Layers().RepaintItems();
      break;
    default:
      break;
  }
}

void LayerCmds::BroadcastLayerChange(OpDocument& document, uint32_t flags) {
  // Independent of the panel bits: flags of 5 refill the panel and update the windows, while flags
  // of 2 repaint the panel and stop here.
  if (flags & kBroadcastRedraw) {
    document.UpdateAllWindows(kWindowsUpdate, kWindowsRedraw, 0);
  }
}
