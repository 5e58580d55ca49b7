// GUID text and the ProgID registrations under HKEY_CLASSES_ROOT.
#include "com/ClassesKey.h"
#include "com/ComText.h"
#include "platform/com.h"

#include <string>

using platform::GuidFromText;
using platform::GuidToText;

namespace {

// A string view can't be built from a null pointer, so null becomes an empty view.
std::u16string_view OleText(LPCOLESTR text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  if (lpsz == nullptr || cchMax < CHARS_IN_GUID) return 0;
  std::string text = GuidToText(rguid);
  // CHARS_IN_GUID counts the 38 characters and the terminating zero, so the last round copies the
  // zero that c_str() supplies.
  for (int i = 0; i < CHARS_IN_GUID; ++i) lpsz[i] = static_cast<OLECHAR>(text.c_str()[i]);
  return CHARS_IN_GUID;
}

// The string comes from the task allocator; the caller frees it with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  if (lplpsz == nullptr) return E_INVALIDARG;
  *lplpsz = platform::NewTaskString(platform::Utf8ToUtf16(GuidToText(rclsid)));
  return *lplpsz != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (pclsid == nullptr) return E_INVALIDARG;
  if (lpsz == nullptr) {
    *pclsid = CLSID_NULL;
    return S_OK;
  }
  // Accepts just the braced form, and a ProgID here is an error. Text that doesn't parse leaves
  // *pclsid unchanged.
  return GuidFromText(OleText(lpsz), *pclsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
  if (lpiid == nullptr) return E_INVALIDARG;
  if (lpsz == nullptr) {
    *lpiid = IID_NULL;
    return S_OK;
  }
  // Bad text gives E_INVALIDARG, where CLSIDFromString gives CO_E_CLASSSTRING.
  return GuidFromText(OleText(lpsz), *lpiid) ? S_OK : E_INVALIDARG;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (lpszProgID == nullptr || lpclsid == nullptr) return E_INVALIDARG;
  std::string progId = platform::Utf16ToUtf8(OleText(lpszProgID));
  std::string text;
  // A backslash would reach into a deeper key instead of naming a ProgID, so it is refused before
  // the key name is built.
  if (progId.empty() || progId.find('\\') != std::string::npos ||
      !platform::ReadClassesDefaultText(progId + "\\CLSID", text)) {
    return CO_E_CLASSSTRING;
  }
  return GuidFromText(platform::Utf8ToUtf16(text), *lpclsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (lplpszProgID == nullptr) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  std::string progId;
  // A missing and an empty ProgID are answered alike, with *lplpszProgID left null.
  if (!platform::ReadClassesDefaultText("CLSID\\" + GuidToText(clsid) + "\\ProgID", progId) || progId.empty()) {
    return REGDB_E_CLASSNOTREG;
  }
  *lplpszProgID = platform::NewTaskString(platform::Utf8ToUtf16(progId));
  return *lplpszProgID != nullptr ? S_OK : E_OUTOFMEMORY;
}
