// The preview thread of a plug-in dialog: it prepares and renders filter and
// transition previews one step at a time and saves and reloads a save
// preview, answering the dialog window with posted messages. It keeps the
// preview content and plug-in instance between steps, and a preview that
// finds its flush already queued, or a step for a replaced preview, ends
// without an answer; work that fails is answered with a failed result.
// Every plug-in call runs here, on fresh instances.
#pragma once

#include "framework/core/threads/UIThread.h"
#include "operations/params/PluginParams.h"
#include "operations/preview/PreviewJobs.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/transitions/TransitionHost.h"

class JobWorker : public UIThread {
 public:
  explicit JobWorker(PluginCatalog& catalog) : m_catalog(catalog) {}
  ~JobWorker() override = default;

  // The interpolated values to the filter; 0x40002 when it refuses them.
  Status SetInterpolatedParams(const ParameterSet& start, const ParameterSet& end, double t);

 protected:
  int InitInstance() override;
  int ExitInstance() override;
  int OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void TransitionPreview(HWND dialog, TransitionParams& job);
  // false when the preview could not be prepared.
  bool StartTransition(HWND dialog, TransitionParams& job);
  bool StartFilter(HWND dialog, FilterPreviewJob& job);
  void RenderItem(HWND dialog, TransitionPreviewJob& job);
  void FilterPreview(HWND dialog, FilterPreviewJob& job);
  void FilterBlock(HWND dialog, FilterStepJob& job);
  Status SavePreview(SavePreviewJob& job);
  Status FilterFrame(FilterStepJob& job, int64_t frame, int32_t layer);

  PluginCatalog& m_catalog;
  TransitionHost m_transition;
  RefPtr<DocData> m_transitionPreview;
  PluginRef<IColorFilter> m_filter;
  RefPtr<DocData> m_filterPreview;
  double m_filterScale = 1.0;
};
