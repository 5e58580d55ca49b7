/*
 * Holds a list of typed parameter values and copies it, mixes it with another, and converts it to
 * and from the flat blob. The set owns one array from ParamValue::NewArray, and Install is where a
 * live set swaps it for another and frees the old one. For writing, the caller asks BlobSize,
 * provides that many bytes and calls WriteBlob. BlobSize, WriteBlob and ReadValue each follow the
 * same layout, so a new value type or a changed payload has to be handled in all of them, and in
 * Interpolate.
 */
#include "imaging/document/ParameterSet.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "imaging/document/ParamBlob.h"

namespace {

// Little-endian writes into a buffer the caller sized with BlobSize.
class BlobWriter {
 public:
  explicit BlobWriter(uint8_t* out) : out_(out) {}

  // The type of the argument decides how many bytes are written, so changing a field's type
  // changes the blob's layout.
  template <class T>
  void Put(T value) {
    // Copied bytewise because byte payloads of odd length leave later values unaligned.
    std::memcpy(out_, &value, sizeof value);
    out_ += sizeof value;
  }
  void PutBytes(const void* data, size_t size) {
    if (size) std::memcpy(out_, data, size);
    out_ += size;
  }

 private:
  uint8_t* out_;
};

// Reads that never go past the blob's size: a short read fails and leaves
// the reader exhausted.
class BlobReader {
 public:
  BlobReader(const uint8_t* data, uint32_t size) : data_(data), left_(size) {}

  template <class T>
  bool Get(T* value) {
    if (left_ < sizeof(T)) return Fail();
    std::memcpy(value, data_, sizeof(T));
    Skip(sizeof(T));
    return true;
  }
  // The next size bytes, or null when fewer are left.
  const uint8_t* Take(uint32_t size) {
    if (left_ < size) {
      Fail();
      return nullptr;
    }
    const uint8_t* at = data_;
    Skip(size);
    return at;
  }
  uint32_t left() const { return left_; }

 private:
  bool Fail() {
    // With nothing left, later reads fail too, so a caller may chain reads and test the result
    // once.
    left_ = 0;
    return false;
  }
  void Skip(uint32_t size) {
    data_ += size;
    left_ -= size;
  }

  const uint8_t* data_;
  uint32_t left_;
};

// The start and end numbers weighted by t; outside the target's range the
// result is held at its ends rather than converted with undefined results.
template <class Integer>
Integer InterpolateInteger(Integer start, Integer end, double t) {
  // The added 0.5 rounds before the conversion cuts off the fraction: 10 and 21 at t = 0.5 give
  // 15.5 + 0.5 = 16.
  const double mixed = (1.0 - t) * static_cast<double>(start) + t * static_cast<double>(end) + 0.5;
  // 2^(bits-1), exact in a double.
  constexpr double kLimit = -static_cast<double>(std::numeric_limits<Integer>::min());
  // Comes first because NaN fails both range tests below and would reach the conversion, which is
  // undefined for it.
  if (std::isnan(mixed)) return start;
  // Compared with 2^(bits-1) and not with the maximum, since the largest 64-bit integer has no
  // exact double.
  if (mixed >= kLimit) return std::numeric_limits<Integer>::max();
  if (mixed <= -kLimit) return std::numeric_limits<Integer>::min();
  return static_cast<Integer>(mixed);
}

// Reads one header and the payload of its type. The type is read into a plain number first, so an
// unknown one is never passed to SetType.
Status ReadValue(BlobReader& reader, ParamValue& value) {
  uint32_t type = 0;
  if (!reader.Get(&type) || !reader.Get(&value.animatable) || !reader.Get(&value.enabled)) return kStatusFailed;
  switch (type) {
    case kParamInt:
      value.SetType(kParamInt);
      if (!reader.Get(&value.i.value) || !reader.Get(&value.i.minimum) || !reader.Get(&value.i.maximum)) {
        return kStatusFailed;
      }
      return kStatusOk;
    case kParamInt64:
      value.SetType(kParamInt64);
      if (!reader.Get(&value.i64.value) || !reader.Get(&value.i64.minimum) || !reader.Get(&value.i64.maximum)) {
        return kStatusFailed;
      }
      return kStatusOk;
    case kParamDouble:
      value.SetType(kParamDouble);
      if (!reader.Get(&value.d.value) || !reader.Get(&value.d.minimum) || !reader.Get(&value.d.maximum)) {
        return kStatusFailed;
      }
      return kStatusOk;
    case kParamBytes:
    case kParamWideString: {
      uint32_t size = 0;
      if (!reader.Get(&size)) return kStatusFailed;
      const uint8_t* data = reader.Take(size);
      if (!data) return kStatusFailed;
      // The bytes were already checked against what is left in the blob, so a failure here is
      // reported as lack of memory and not as a damaged blob.
      const int stored = type == kParamBytes ? value.SetBytes(data, size) : value.SetWideString(data, size);
      return stored ? kStatusOk : kStatusOutOfMemory;
    }
    default:
      // Other types have no payload, in line with PayloadSize, so the next header follows
      // directly.
      return kStatusOk;
  }
}

}  // namespace

ParameterSet::~ParameterSet() { Clear(); }

// Takes over the array without copying and leaves the other set empty, so its destructor does not
// free the array again.
ParameterSet::ParameterSet(ParameterSet&& other) noexcept
    : values_(std::exchange(other.values_, nullptr)), count_(std::exchange(other.count_, 0)) {}

ParameterSet& ParameterSet::operator=(ParameterSet&& other) noexcept {
  if (this != &other) Install(std::exchange(other.values_, nullptr), std::exchange(other.count_, 0));
  return *this;
}

void ParameterSet::Clear() { Install(nullptr, 0); }

// Takes ownership of values, which must come from ParamValue::NewArray and must not be the array
// already held, as that one is destroyed first.
void ParameterSet::Install(ParamValue* values, int32_t count) {
  ParamValue::DestroyArray(values_);
  values_ = values;
  count_ = count;
}

// An empty or null list clears the set.
Status ParameterSet::Assign(const ParamValue* values, int32_t count) {
  if (count < 1 || values == nullptr) {
    Clear();
    return kStatusOk;
  }
  ParamValue* copy = ParamValue::NewArray(static_cast<size_t>(count));
  if (!copy) return kStatusOutOfMemory;
  for (int32_t n = 0; n < count; ++n) copy[n].Assign(values[n]);
  // The old array goes only now, so a failed allocation keeps the old contents, and values may
  // point into this set's own array.
  Install(copy, count);
  return kStatusOk;
}

Status ParameterSet::CopyFrom(const ParameterSet& other) {
  if (&other == this) return kStatusOk;
  Status status = Assign(other.values_, other.count_);
  // Unlike Assign, a failed copy leaves the set empty and not with its former values.
  if (status != kStatusOk) Clear();
  return status;
}

// One int and one block of 5 bytes take 4 + (8 + 12) + (8 + 4 + 5) = 41 bytes.
Status ParameterSet::BlobSize(uint32_t* size) const {
  uint64_t total = ParamBlob::kCountSize;
  for (int32_t n = 0; n < count_; ++n) total += ParamBlob::kValueHeaderSize + ParamBlob::PayloadSize(values_[n]);
  *size = static_cast<uint32_t>(total);
  return kStatusOk;
}

// The buffer must hold the number of bytes BlobSize reports, and the set must not change between
// the two calls.
Status ParameterSet::WriteBlob(void* buffer, uint32_t) const {
  BlobWriter out(static_cast<uint8_t*>(buffer));
  out.Put(static_cast<uint32_t>(count_));
  for (int32_t n = 0; n < count_; ++n) {
    const ParamValue& value = values_[n];
    // These three fields form the header that kValueHeaderSize counts as 8 bytes.
    out.Put(value.type);
    out.Put(value.animatable);
    out.Put(value.enabled);
    switch (value.type) {
      case kParamInt:
        out.Put(value.i.value);
        out.Put(value.i.minimum);
        out.Put(value.i.maximum);
        break;
      case kParamInt64:
        out.Put(value.i64.value);
        out.Put(value.i64.minimum);
        out.Put(value.i64.maximum);
        break;
      case kParamDouble:
        out.Put(value.d.value);
        out.Put(value.d.minimum);
        out.Put(value.d.maximum);
        break;
      case kParamBytes: {
        // Without data the length is written as 0 whatever size says, as PayloadSize counts it.
        const uint32_t size = value.bytes.data ? value.bytes.size : 0;
        out.Put(size);
        out.PutBytes(value.bytes.data, size);
        break;
      }
      case kParamWideString: {
        // The size is in bytes and includes the terminator: three characters give 8, an empty
        // string 2 and a null one 0.
        const uint32_t size = value.str.text ? value.str.length * 2 + 2 : 0;
        out.Put(size);
        out.PutBytes(value.str.text, size);
        break;
      }
      default:
        break;
    }
  }
  return kStatusOk;
}

// Replaces the contents with the values of a blob. The count is checked against the bytes that
// follow it: 20 bytes allow at most 2 values.
Status ParameterSet::ReadBlob(const void* buffer, uint32_t size) {
  BlobReader reader(static_cast<const uint8_t*>(buffer), size);
  uint32_t count = 0;
  if (!reader.Get(&count)) return kStatusFailed;
  if (count == 0) return kStatusOk;
  // Every value takes at least its header, so a larger count cannot be real
  // and must not size an allocation.
  if (count > reader.left() / ParamBlob::kValueHeaderSize || count > uint32_t{std::numeric_limits<int32_t>::max()}) {
    Clear();
    return kStatusFailed;
  }
  ParamValue* values = ParamValue::NewArray(count);
  if (!values) return kStatusOutOfMemory;
  // Installed before reading, so the set already owns the array and Clear frees it if a value
  // fails.
  Install(values, static_cast<int32_t>(count));
  for (uint32_t n = 0; n < count; ++n) {
    Status status = ReadValue(reader, values[n]);
    if (status == kStatusOutOfMemory) return status;
    if (status != kStatusOk) {
      // A value cut short empties the set instead of leaving the values before it in place.
      Clear();
      return status;
    }
  }
  return kStatusOk;
}

// This set is the start and receives the result: a double going from 10 to 20 becomes 12.5 at t =
// 0.25. Limits and flags stay those of the start, and extra values in end are ignored. A type
// mismatch stops the loop, with the values before it already mixed.
Status ParameterSet::Interpolate(const ParameterSet& end, double t) {
  if (end.count_ < count_) return kStatusFailed;
  for (int32_t n = 0; n < count_; ++n) {
    ParamValue& s = values_[n];
    const ParamValue& e = end.values_[n];
    if (s.type != e.type) return kStatusFailed;
    // Only the start's flag is asked; a value that is not animatable keeps its start value.
    if (!s.animatable || s.type == kParamNone) continue;
    switch (s.type) {
      case kParamInt: s.i.value = InterpolateInteger(s.i.value, e.i.value, t); break;
      case kParamInt64: s.i64.value = InterpolateInteger(s.i64.value, e.i64.value, t); break;
      case kParamDouble: s.d.value = (1.0 - t) * s.d.value + t * e.d.value; break;
      // Bytes and strings have no value in between, so the start's content stays.
      case kParamBytes:
      case kParamWideString: break;
      default: return kStatusFailed;
    }
  }
  return kStatusOk;
}

// Copies are built aside and moved in at the end, so a failure leaves destination untouched. Empty
// source sets need no copy, as the new ones start empty.
Status CopyParameterSets(std::vector<ParameterSet>& destination, const std::vector<ParameterSet>& source) {
  std::vector<ParameterSet> copies(source.size());
  for (size_t n = 0; n < source.size(); ++n) {
    if (!source[n].empty() && copies[n].CopyFrom(source[n]) != kStatusOk) return kStatusOutOfMemory;
  }
  destination = std::move(copies);
  return kStatusOk;
}
