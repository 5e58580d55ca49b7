/*
 * Turns the dialogs' records into stored bytes and back with a single walk over the fields. A
 * VisitFields overload for the record type names its fields in stored order, and Fields either
 * writes or reads each one at a running offset. PackRecord hands Fields a writable buffer and
 * UnpackRecord a const one, so the constness of the pointer picks the constructor and with it the
 * direction. The order and width of the visited fields are thus the layout itself: reordering,
 * adding or widening one changes what already stored bytes mean.
 */
#include "app/dialogs/commands/CommandRecords.h"

#include "app/dialogs/common/LittleEndian.h"

namespace {

// Writes or reads the fields in record order, each at the running offset.
class Fields {
 public:
  explicit Fields(uint8_t* out) : m_out(out) {}
  explicit Fields(const uint8_t* in) : m_in(in) {}
  template <typename T>
  Fields& operator()(T& value) {
    // The writing constructor is the one that sets m_out, so a null m_out means the walk is
    // reading.
    if (m_out != nullptr) {
      PutLittleEndian(m_out, m_at, value);
    } else {
      value = GetLittleEndian<T>(m_in, m_at);
    }
    // Moves on by the value's own width, without padding: in a GotoRecord, time takes bytes 0 to 7
    // and timeUnit starts at 8.
    m_at += sizeof(T);
    return *this;
  }
  template <typename T, size_t n>
  Fields& operator()(std::array<T, n>& values) {
    // Elements go one by one through the single-value overload, so 40 chars take 40 bytes with no
    // length in front.
    for (T& value : values) (*this)(value);
    return *this;
  }
  size_t Used() const { return m_at; }

 private:
  uint8_t* m_out = nullptr;
  const uint8_t* m_in = nullptr;
  size_t m_at = 0;
};

void VisitFields(Fields& f, GotoRecord& r) { f(r.time)(r.timeUnit)(r.frame)(r.byTime); }
void VisitFields(Fields& f, FrameDelayRecord& r) {
  // The offsets must end at kSize: 16 + 8 + 4 + 8 + 4 + 8 + 4 + 8 + 4 = 64.
  f(r.frames)(r.currentUnit)(r.newUnit)(r.mode)(r.toDelay)(r.toUnit)(r.increase)(r.increaseUnit)(r.decrease)(
      r.decreaseUnit)(r.factor)(r.infoShown);
}
void VisitFields(Fields& f, FrameNameRecord& r) { f(r.frames)(r.name); }
void VisitFields(Fields& f, GridRecord& r) {
  f(r.spacingX)(r.spacingY)(r.offsetX)(r.offsetY)(r.units)(r.showGrid)(r.snapToGrid)(r.color)(r.spacingXPx)(
      r.spacingYPx)(r.offsetXPx)(r.offsetYPx);
}
void VisitFields(Fields& f, InsertFramesRecord& r) {
  f(r.length)(r.delay)(r.after)(r.duplicates)(r.lengthUnit)(r.delayUnit)(r.count);
}
void VisitFields(Fields& f, LayerSlideRecord& r) { f(r.right)(r.left)(r.rightAmount)(r.layers); }
void VisitFields(Fields& f, FrameSelectionRecord& r) { f(r.frames)(r.select)(r.skip); }

template <typename Record>
void PackRecord(const Record& record, uint8_t* bytes) {
  // VisitFields needs a mutable record because the same walk also reads, so a const record is
  // packed from a copy.
  Record copy = record;
  Fields fields(bytes);
  VisitFields(fields, copy);
}

template <typename Record>
void UnpackRecord(Record& record, const uint8_t* bytes) {
  Fields fields(bytes);
  VisitFields(fields, record);
}

}  // namespace

void GotoRecord::Pack(uint8_t* bytes) const { PackRecord(*this, bytes); }
void GotoRecord::Unpack(const uint8_t* bytes) { UnpackRecord(*this, bytes); }
void FrameDelayRecord::Pack(uint8_t* bytes) const { PackRecord(*this, bytes); }
void FrameDelayRecord::Unpack(const uint8_t* bytes) { UnpackRecord(*this, bytes); }
void FrameNameRecord::Pack(uint8_t* bytes) const { PackRecord(*this, bytes); }
void FrameNameRecord::Unpack(const uint8_t* bytes) {
  UnpackRecord(*this, bytes);
  // A stored name without its zero is cut to fit.
  name.back() = '\0';
}
void GridRecord::Pack(uint8_t* bytes) const { PackRecord(*this, bytes); }
void GridRecord::Unpack(const uint8_t* bytes) { UnpackRecord(*this, bytes); }
void InsertFramesRecord::Pack(uint8_t* bytes) const { PackRecord(*this, bytes); }
void InsertFramesRecord::Unpack(const uint8_t* bytes) { UnpackRecord(*this, bytes); }
void LayerSlideRecord::Pack(uint8_t* bytes) const { PackRecord(*this, bytes); }
void LayerSlideRecord::Unpack(const uint8_t* bytes) { UnpackRecord(*this, bytes); }
void FrameSelectionRecord::Pack(uint8_t* bytes) const { PackRecord(*this, bytes); }
void FrameSelectionRecord::Unpack(const uint8_t* bytes) { UnpackRecord(*this, bytes); }
