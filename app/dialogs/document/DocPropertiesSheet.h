// The Properties sheet of the active document window: read-only lists of
// what the document is as a file, as an image under the cursor, and as an
// animation with its frame selection.
#pragma once

#include <cstdint>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/dialogs/PropSheet.h"
#include "imaging/document/FrameLayerSelection.h"
#include "operations/commands/DocCommandProcessor.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

struct DocViewContext {
  DocViewContext() = default;
  // The selection is a counted object that copies only by assignment.
  DocViewContext(const DocViewContext& other) { *this = other; }
  DocViewContext& operator=(const DocViewContext& other) {
    selection = other.selection;
    document = other.document;
    window = other.window;
    return *this;
  }

  // The window's frames and layers, with its current frame and layer.
  FrameLayerSelection selection;
  RefPtr<Document> document;
  RefPtr<ImageWin> window;
};

// The window's selection with the frame and layer it shows.
DocViewContext CaptureContext(Document& document, ImageWin& window);

// Where the pages look things up beyond the document.
struct PropertySources {
  const PluginCatalog* catalog = nullptr;
  DocCommandProcessor* processor = nullptr;
  const FrameSettings* settings = nullptr;
};

// One page: a two-column list of attributes, filled once when it is made.
class AttributePage : public PropPage {
 public:
  struct Layout {
    UINT templateId;
    int listId;
    UINT attributeTitle;
    UINT valueTitle;
  };

  AttributePage(const Layout& layout, const DocViewContext& context, const PropertySources& sources)
      : PropPage(layout.templateId), m_layout(layout), m_context(context), m_sources(sources) {}
  BOOL OnInitPage() override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual void AddRows(DocData& data) = 0;
  void AddRow(UINT attribute, const String& value);

  Layout m_layout;
  DocViewContext m_context;
  PropertySources m_sources;

 private:
  HWND m_list{};
  int m_rows = 0;
};

class PPDocumentProperties : public AttributePage {
 public:
  static constexpr Layout kLayout{196, 1266, 5290, 5291};
  PPDocumentProperties(const DocViewContext& context, const PropertySources& sources)
      : AttributePage(kLayout, context, sources) {}

 protected:
  void AddRows(DocData& data) override;
};

class PPImageProperties : public AttributePage {
 public:
  static constexpr Layout kLayout{198, 1267, 5293, 5294};
  PPImageProperties(const DocViewContext& context, const PropertySources& sources)
      : AttributePage(kLayout, context, sources) {}

 protected:
  void AddRows(DocData& data) override;
};

class PPAnimationProperties : public AttributePage {
 public:
  static constexpr Layout kLayout{199, 1268, 5318, 5319};
  PPAnimationProperties(const DocViewContext& context, const PropertySources& sources)
      : AttributePage(kLayout, context, sources) {}

 protected:
  void AddRows(DocData& data) override;
};

class DocPropertiesSheet : public PropSheet {
 public:
  static constexpr UINT kTemplateId = 195;
  static constexpr int kImagePage = 1;

  DocPropertiesSheet(const DocViewContext& context, const PropertySources& sources)
      : PropSheet(true), m_context(context), m_sources(sources) {}

  // Opens on the Image page; IDOK or IDCANCEL.
  INT_PTR Run(HWND parent);

 private:
  DocViewContext m_context;
  PropertySources m_sources;
};
