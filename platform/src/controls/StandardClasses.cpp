/*
 * Registers the window classes of the controls from one table that pairs each class name with its
 * window procedure and cursor, then calls RegisterBarClasses. All entries share the same style and
 * the same room for a state pointer.
 */
#include "controls/StandardClasses.h"

#include "controls/common/BarClasses.h"
#include "controls/common/ViewClasses.h"
#include "mdi/MdiClient.h"
#include "window/WindowClass.h"

namespace platform {

void RegisterStandardClasses() {
  struct Entry {
    LPCSTR name;
    WNDPROC proc;
    LPCSTR cursor = IDC_ARROW;
  };
  for (const Entry& entry : {Entry{"Button", ButtonProc}, Entry{"Static", StaticProc}, Entry{"Edit", EditProc, IDC_IBEAM},
                             Entry{"ScrollBar", ScrollBarProc}, Entry{"MDIClient", MdiClientProc},
                             Entry{UPDOWN_CLASSA, UpDownProc}, Entry{ANIMATE_CLASSA, AnimateProc},
                             Entry{WC_TABCONTROLA, TabControlProc}, Entry{WC_LISTVIEWA, ListViewProc},
                             Entry{"ListBox", ListBoxProc}, Entry{"ComboLBox", ComboListProc},
                             Entry{"ComboBox", ComboBoxProc}, Entry{"ComboBoxEx32", ComboBoxExProc}}) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    // CS_GLOBALCLASS lets other modules create these classes. CS_DBLCLKS makes Windows send
    // WM_LBUTTONDBLCLK, which ScrollBarProc and StaticProc handle.
    info.style = CS_GLOBALCLASS | CS_DBLCLKS;
    info.lpfnWndProc = entry.proc;
    // Every control keeps its state behind one pointer in its extra bytes.
    info.cbWndExtra = sizeof(LONG_PTR);
    info.lpszClassName = entry.name;
    // The null instance asks for a system cursor; an entry that names none gets the arrow.
    info.hCursor = LoadCursorA(nullptr, entry.cursor);
    ClassTable::Register(info);
  }
  RegisterBarClasses();
}

}  // namespace platform
