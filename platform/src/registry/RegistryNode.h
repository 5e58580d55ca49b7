// One key of a hive in memory: its subkeys in the registry's name order and
// its values in the order they were first set.
#pragma once

#include "platform/types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Names compare with ASCII letters folded to upper case, which is also the
// order subkeys enumerate in.
int CompareRegistryNames(std::string_view a, std::string_view b);

struct RegistryNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareRegistryNames(a, b) < 0; }
};

struct RegistryValue {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Names of the keys from a hive's root down to one key.
using RegistryPath = std::vector<std::string>;

// Keys nest at most this deep, which also bounds the recursion that writes
// and frees a tree.
constexpr size_t kMaxKeyDepth = 512;

class RegistryNode {
 public:
  explicit RegistryNode(std::string name = {});

  const std::string& name() const { return name_; }
  const std::map<std::string, std::unique_ptr<RegistryNode>, RegistryNameLess>& subkeys() const { return subkeys_; }
  const std::vector<RegistryValue>& values() const { return values_; }

  RegistryNode* FindSubkey(std::string_view name) const;
  RegistryNode& CreateSubkey(const std::string& name);
  bool DeleteSubkey(std::string_view name);

  const RegistryValue* FindValue(std::string_view name) const;
  // Replacing a value keeps its place in the enumeration order and the case
  // of its name, as creating an existing subkey does.
  void SetValue(RegistryValue value);
  bool DeleteValue(std::string_view name);
  void Clear();

 private:
  std::string name_;
  std::map<std::string, std::unique_ptr<RegistryNode>, RegistryNameLess> subkeys_;
  std::vector<RegistryValue> values_;
};

}  // namespace platform
