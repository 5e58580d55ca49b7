/*
 * Joins the class rows of five plug-in families into one table and makes objects from them. Count
 * and Row present the families as one index range, Find searches them by CLSID, and CreateObject
 * turns a row into a constructed object.
 */
#include "plugins/server/module/ClassTable.h"

#include <array>
#include <span>

#include "plugins/server/filters/FileFilterClasses.h"

// The families above the server define their rows in their own folders.
std::span<const PluginClassEntry> ColorFilterClasses();
std::span<const PluginClassEntry> ToolClasses();
std::span<const PluginClassEntry> SelectionModifierClasses();
std::span<const PluginClassEntry> TransitionClasses();

namespace {

using FamilyRows = std::span<const PluginClassEntry> (*)();

constexpr std::array<FamilyRows, 5> kFamilies = {
    &FileFilterClasses, &ColorFilterClasses, &ToolClasses, &SelectionModifierClasses, &TransitionClasses,
};

}  // namespace

namespace ClassTable {

size_t Count() {
  size_t count = 0;
  for (FamilyRows family : kFamilies) count += family().size();
  return count;
}

// Takes each family's size off index until it falls inside one: with sizes 3 and 5, index 4
// becomes 1 in the second family. An index past the end gives the first file filter row.
const PluginClassEntry& Row(size_t index) {
  for (FamilyRows family : kFamilies) {
    const auto rows = family();
    if (index < rows.size()) return rows[index];
    index -= rows.size();
  }
  return FileFilterClasses().front();
}

const PluginClassEntry* Find(REFCLSID clsid) {
  for (FamilyRows family : kFamilies) {
    for (const PluginClassEntry& row : family()) {
      if (*row.clsid == clsid) return &row;
    }
  }
  return nullptr;
}

HRESULT CreateObject(const PluginClassEntry& row, IUnknown* outer, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // COM lets an aggregated object be created only through IUnknown, which the outer object needs
  // to control it.
  if (outer != nullptr && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  PluginObject* object = nullptr;
  const HRESULT created = row.create(outer, &object);
  if (FAILED(created) || object == nullptr) return FAILED(created) ? created : E_OUTOFMEMORY;
  const HRESULT constructed = object->FinalConstruct();
  if (FAILED(constructed)) {
    object->NonDelegatingRelease();
    return constructed;
  }
  const HRESULT answered = object->NonDelegatingQueryInterface(riid, ppv);
  // Drops the creation reference: after a successful query the caller's own remains, after a
  // failed one the object goes.
  object->NonDelegatingRelease();
  return answered;
}

}  // namespace ClassTable
