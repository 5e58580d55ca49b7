// An owned array of parameter values: the start and end values of a plug-in,
// the values of a command or a tool set. Copies are always deep.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/base/Status.h"
#include "pluginhost/contract/ParamValue.h"

class ParameterSet {
 public:
  ParameterSet() = default;
  virtual ~ParameterSet();
  ParameterSet(const ParameterSet&) = delete;
  ParameterSet& operator=(const ParameterSet&) = delete;
  ParameterSet(ParameterSet&& other) noexcept;
  ParameterSet& operator=(ParameterSet&& other) noexcept;

  void Clear();
  // count below 1 clears the set; 0x20002 leaves it unchanged.
  Status Assign(const ParamValue* values, int32_t count);
  // Left cleared when other is empty or the copy fails.
  Status CopyFrom(const ParameterSet& other);

  Status BlobSize(uint32_t* size) const;
  // buffer holds at least BlobSize bytes.
  Status WriteBlob(void* buffer, uint32_t size) const;
  // 0; 0x20002 out of memory; 0x40002 for a blob that is damaged or runs past
  // its size, which leaves the set empty. A count of 0 leaves the set as it was.
  Status ReadBlob(const void* buffer, uint32_t size);

  // This set holds the start values and becomes the result; 0x40002 where a
  // type differs from the end set's or is unknown, or when end is shorter.
  Status Interpolate(const ParameterSet& end, double t);

  ParamValue* values() { return values_; }
  const ParamValue* values() const { return values_; }
  int32_t count() const { return count_; }
  bool empty() const { return values_ == nullptr || count_ == 0; }

 private:
  void Install(ParamValue* values, int32_t count);

  ParamValue* values_ = nullptr;
  int32_t count_ = 0;
};

// Replaces destination by deep copies of source: 0, or 0x20002 with destination unchanged.
Status CopyParameterSets(std::vector<ParameterSet>& destination, const std::vector<ParameterSet>& source);
