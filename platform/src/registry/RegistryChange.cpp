/*
 * Finds a key by walking its path from the root and applies one recorded change to the tree.
 * Creation builds each missing key on the way, while the other kinds do nothing when their key or
 * parent is not found.
 */
#include "registry/RegistryChange.h"

namespace platform {

RegistryNode* FindRegistryNode(RegistryNode& root, const RegistryPath& path) {
  RegistryNode* node = &root;
  for (const std::string& name : path) {
    node = node->FindSubkey(name);
    if (node == nullptr) return nullptr;
  }
  return node;
}

void ApplyRegistryChange(RegistryNode& root, const RegistryChange& change) {
  if (change.kind == RegistryChange::Kind::CreateKey) {
    RegistryNode* node = &root;
    for (const std::string& name : change.path) node = &node->CreateSubkey(name);
    return;
  }
  if (change.kind == RegistryChange::Kind::DeleteKey) {
    // The root has no parent to remove it from, so an empty path is ignored.
    if (change.path.empty()) return;
    // For the path A, B, C the parent is A, B and the subkey deleted is C.
    RegistryPath parentPath(change.path.begin(), change.path.end() - 1);
    if (RegistryNode* parent = FindRegistryNode(root, parentPath)) parent->DeleteSubkey(change.path.back());
    return;
  }
  RegistryNode* node = FindRegistryNode(root, change.path);
  if (node == nullptr) return;
  switch (change.kind) {
    case RegistryChange::Kind::SetValue:
      node->SetValue(change.value);
      break;
    case RegistryChange::Kind::DeleteValue:
      node->DeleteValue(change.value.name);
      break;
    case RegistryChange::Kind::ClearKey:
      node->Clear();
      break;
    // Both kinds returned above; they are listed so the switch names each kind.
    case RegistryChange::Kind::CreateKey:
    case RegistryChange::Kind::DeleteKey:
      break;
  }
}

}  // namespace platform
