/*
 * Holds one key's subkeys in a sorted map and its values in a vector, with both looked up through
 * CompareRegistryNames. A node owns its subkeys, so deleting or clearing one frees the whole
 * subtree and leaves pointers into it dangling.
 */
#include "registry/RegistryNode.h"

#include <algorithm>

namespace platform {

namespace {

char FoldToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int CompareRegistryNames(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Compared as unsigned, so bytes above 0x7F sort after ASCII whether or not char is signed.
    auto ca = static_cast<unsigned char>(FoldToUpper(a[i]));
    auto cb = static_cast<unsigned char>(FoldToUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one name is the start of the other, the shorter sorts first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

RegistryNode::RegistryNode(std::string name) : name_(std::move(name)) {}

RegistryNode* RegistryNode::FindSubkey(std::string_view name) const {
  auto found = subkeys_.find(name);
  return found == subkeys_.end() ? nullptr : found->second.get();
}

// An existing subkey is returned with its contents untouched, so creating a key twice is harmless.
RegistryNode& RegistryNode::CreateSubkey(const std::string& name) {
  auto found = subkeys_.find(name);
  if (found != subkeys_.end()) return *found->second;
  return *subkeys_.emplace(name, std::make_unique<RegistryNode>(name)).first->second;
}

bool RegistryNode::DeleteSubkey(std::string_view name) {
  auto found = subkeys_.find(name);
  if (found == subkeys_.end()) return false;
  subkeys_.erase(found);
  return true;
}

// The pointer leads into the vector, so a later SetValue, DeleteValue or Clear on this node can
// invalidate it.
const RegistryValue* RegistryNode::FindValue(std::string_view name) const {
  for (const RegistryValue& value : values_) {
    if (CompareRegistryNames(value.name, name) == 0) return &value;
  }
  return nullptr;
}

void RegistryNode::SetValue(RegistryValue value) {
  for (RegistryValue& existing : values_) {
    if (CompareRegistryNames(existing.name, value.name) == 0) {
      existing.type = value.type;
      existing.data = std::move(value.data);
      return;
    }
  }
  values_.push_back(std::move(value));
}

bool RegistryNode::DeleteValue(std::string_view name) {
  auto found = std::find_if(values_.begin(), values_.end(),
                            [name](const RegistryValue& value) { return CompareRegistryNames(value.name, name) == 0; });
  if (found == values_.end()) return false;
  values_.erase(found);
  return true;
}

void RegistryNode::Clear() {
  subkeys_.clear();
  values_.clear();
}

}  // namespace platform
