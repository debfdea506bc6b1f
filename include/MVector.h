// MVector: the numeric vector over one of the nine scalar classes.
//
// An MVector<TScalar, TIntegral> holds `length_d` valid elements of class
// TScalar (Long, Double, ...) in an array of exactly `capacity_d` slots taken
// from the element class's pool with its block calls. There is no spare
// growth: the capacity is always the size last asked for, so callers that know
// the final size set it first. A copy is deep; the only way two vectors trade
// storage is swap.
//
// Every numeric operation is a thin member that forwards to a static template
// body of MVectorMethods of the same name (the vector first), or passes a
// member of the element class to one of the element-wise apply forms. The
// bodies live in the numbered units of vector/, each instantiated for the nine
// element types listed by MVECTOR_INSTANCES; conversions between element
// types are templates over both types and live here.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "Byte.h"
#include "Double.h"
#include "Error.h"
#include "Float.h"
#include "Integral.h"
#include "Llong.h"
#include "Long.h"
#include "MScalarTraits.h"
#include "Random.h"
#include "Short.h"
#include "SysString.h"
#include "Ullong.h"
#include "Ulong.h"
#include "Ushort.h"

class Sof;
class SofParser;

template <typename TScalar, typename TIntegral>
class MVector;

// The nine instances, for the units that instantiate the members they hold:
// MVECTOR_INSTANCES(X) expands X(TScalar, TIntegral) for each.
#define MVECTOR_INSTANCES(X) \
  X(Byte, uint8_t)           \
  X(Ushort, uint16_t)        \
  X(Ulong, uint32_t)         \
  X(Ullong, uint64_t)        \
  X(Short, int16_t)          \
  X(Long, int32_t)           \
  X(Llong, int64_t)          \
  X(Float, float)            \
  X(Double, double)

// The static bodies behind the vector's members.
class MVectorMethods {
 public:
  MVectorMethods() = delete;

  // The vector's class name, "MVector", under which every body reports.
  static const SysString& name();

  // ---- conversions (here) ----
  // The vector becomes the `count` values of `values`, each converted to the
  // element type. A count below 1 is fatal 52.
  template <typename TScalar, typename TIntegral, typename TAIntegral>
  requires SysString::is_number_v<TAIntegral>
  static bool assign(MVector<TScalar, TIntegral>& vector, int32_t count, const TAIntegral* values);

  // One value of type TFrom as a value of type TTo.
  template <typename TTo, typename TFrom>
  static TTo convert(TFrom value);

  // ---- assignment from text and swap (mvec_05) ----
  // Numbers separated by `delimiter`, each token trimmed. Unless the
  // delimiter is white space, a doubled delimiter or one at either end of the
  // text is fatal 52.
  template <typename TScalar, typename TIntegral>
  static bool assign(MVector<TScalar, TIntegral>& vector, const SysString& text, wchar_t delimiter);
  template <typename TScalar, typename TIntegral>
  static bool assign(MVector<TScalar, TIntegral>& vector, const wchar_t* text, wchar_t delimiter);
  // One number per text; the first empty text ends the vector there. False
  // when the vector ends empty.
  template <typename TScalar, typename TIntegral>
  static bool assign(MVector<TScalar, TIntegral>& vector, int32_t count, const SysString* texts);
  template <typename TScalar, typename TIntegral>
  static bool swap(MVector<TScalar, TIntegral>& first, MVector<TScalar, TIntegral>& second);

  // ---- object files: reading (mvec_03) ----
  // A binary object holds the length (4 bytes) and the raw elements in the
  // file's byte order; a text object holds "pname = e0,e1,...;". Reading from
  // text goes through a parser in chunks of entries, entry k into element k.
  //
  // The object of that name and tag, read whole under DEF_PARAM; false
  // without a report when there is none.
  template <typename TScalar, typename TIntegral>
  static bool read(MVector<TScalar, TIntegral>& vector, Sof& sof, int32_t tag,
                   const SysString& name);
  // The vector's data where the object file stands. A stored length of 0 (or
  // an empty value) empties the vector; a text object without the parameter
  // gives false and leaves the vector alone.
  template <typename TScalar, typename TIntegral>
  static bool readData(MVector<TScalar, TIntegral>& vector, Sof& sof, const SysString& pname,
                       int32_t size, bool param, bool nested);
  // Empties the vector and (text) loads the object into the caller's parser.
  template <typename TScalar, typename TIntegral>
  static bool readStart(MVector<TScalar, TIntegral>& vector, Sof& sof, SofParser& parser,
                        const SysString& pname, int32_t size, bool param, bool nested);
  // The vector becomes the stored elements from start_pos on, at most
  // num_elem of them; the number read. A binary object is read from the
  // object file's position, which must be the object's start.
  template <typename TScalar, typename TIntegral>
  static int32_t readPartialData(MVector<TScalar, TIntegral>& vector, Sof& sof, SofParser& parser,
                                 int32_t start_pos, int32_t num_elem, const SysString& pname,
                                 int32_t size, bool param, bool nested);

  // ---- object files: writing (mvec_04) ----
  // The object of that name and tag, created and written whole.
  template <typename TScalar, typename TIntegral>
  static bool write(const MVector<TScalar, TIntegral>& vector, Sof& sof, int32_t tag,
                    const SysString& name);
  // The vector's data where the object file stands; an empty pname writes
  // the elements alone.
  template <typename TScalar, typename TIntegral>
  static bool writeData(const MVector<TScalar, TIntegral>& vector, Sof& sof,
                        const SysString& pname);
  // Bytes of the vector in a binary object.
  template <typename TScalar, typename TIntegral>
  static int32_t sofSize(const MVector<TScalar, TIntegral>& vector);
  // Piecewise writing of one object: writeStart (returns the start
  // position), one writePartialData per chunk (adds its length to count),
  // writeTerminate (fixes the stored length, or ends the statement). The
  // object file is in partial-write mode in between.
  template <typename TScalar, typename TIntegral>
  static int32_t writeStart(const MVector<TScalar, TIntegral>& vector, Sof& sof,
                            const SysString& pname);
  template <typename TScalar, typename TIntegral>
  static int32_t writePartialData(const MVector<TScalar, TIntegral>& vector, Sof& sof,
                                  int32_t& count);
  template <typename TScalar, typename TIntegral>
  static bool writeTerminate(const MVector<TScalar, TIntegral>& vector, Sof& sof, int32_t start_pos,
                             int32_t count, const SysString& pname);

  // The texts of the object-file readers and writers.
  static inline const SysString READ_LENGTH_TEXT{L"setting MVector::length_d = "};
  static inline const SysString FULL_LENGTH_TEXT{L"full MVector::length_d = "};
  static inline const SysString LENGTH_NAME_SEP{L": "};
  static inline const wchar_t DATA_LABEL[] = L"vector data";
  static inline const SysString CHUNK_SEPARATOR{L", "};
  static inline const SysString CHUNK_END{L"\n"};
  static constexpr wchar_t ELEMENT_DELIMITER = L',';
  // Entries per parser read in whole and partial reading, and the element
  // text held before the buffer is written out.
  static constexpr int32_t READ_CHUNK = 128;
  static constexpr int32_t PARTIAL_READ_CHUNK = 33;
  static constexpr int32_t WRITE_BUFFER = 512;
  // The vector's own error code: "MVector<> class general error".
  static constexpr int32_t ERR = 22000;
  // ---- statistics and ramps (mvec_06) ----
  // Sums, products and differences are held in the element type (integers
  // wrap); mean, rms and var of an empty vector are fatal 22001.
  static constexpr int32_t ERR_LENGTH = 22001;
  // Element i becomes offset + incr * i in the element type; the length stays.
  template <typename TScalar, typename TIntegral>
  static bool ramp(MVector<TScalar, TIntegral>& vector, TIntegral offset, TIntegral incr);
  // offset, offset + incr, ... while below `end` (in the direction of incr),
  // then `end` itself; computed in double.
  template <typename TScalar, typename TIntegral>
  static bool ramp(MVector<TScalar, TIntegral>& vector, TIntegral offset, TIntegral incr,
                   TIntegral end);
  template <typename TScalar, typename TIntegral>
  static TIntegral sum(const MVector<TScalar, TIntegral>& vector);
  template <typename TScalar, typename TIntegral>
  static TIntegral sumSquare(const MVector<TScalar, TIntegral>& vector);
  template <typename TScalar, typename TIntegral>
  static TIntegral mean(const MVector<TScalar, TIntegral>& vector);
  template <typename TScalar, typename TIntegral>
  static TIntegral rms(const MVector<TScalar, TIntegral>& vector);
  // The population variance around the (for integers truncated) mean.
  template <typename TScalar, typename TIntegral>
  static TIntegral var(const MVector<TScalar, TIntegral>& vector);
  template <typename TScalar, typename TIntegral>
  static TIntegral stdev(const MVector<TScalar, TIntegral>& vector);
  template <typename TScalar, typename TIntegral>
  static TIntegral dotProduct(const MVector<TScalar, TIntegral>& vector,
                              const MVector<TScalar, TIntegral>& other);
  // The squared distance of the two vectors, and the distance.
  template <typename TScalar, typename TIntegral>
  static TIntegral normSquare(const MVector<TScalar, TIntegral>& vector,
                              const MVector<TScalar, TIntegral>& other);
  template <typename TScalar, typename TIntegral>
  static TIntegral norm(const MVector<TScalar, TIntegral>& vector,
                        const MVector<TScalar, TIntegral>& other);
  template <typename TScalar, typename TIntegral>
  static int32_t numNotEqual(const MVector<TScalar, TIntegral>& vector, TIntegral value);
  template <typename TScalar, typename TIntegral>
  static int32_t numEqual(const MVector<TScalar, TIntegral>& vector, TIntegral value);

  // ---- limits (mvec_07) and random fill (mvec_08) ----
  // The target becomes the source limited element by element; the source may
  // be the target.
  template <typename TScalar, typename TIntegral>
  static bool limit(MVector<TScalar, TIntegral>& vector, TIntegral min, TIntegral max,
                    const MVector<TScalar, TIntegral>& source);
  template <typename TScalar, typename TIntegral>
  static bool limitMin(MVector<TScalar, TIntegral>& vector, TIntegral min,
                       const MVector<TScalar, TIntegral>& source);
  template <typename TScalar, typename TIntegral>
  static bool limitMax(MVector<TScalar, TIntegral>& vector, TIntegral max,
                       const MVector<TScalar, TIntegral>& source);
  template <typename TScalar, typename TIntegral>
  static bool limitMag(MVector<TScalar, TIntegral>& vector, TIntegral thresh, TIntegral output,
                       const MVector<TScalar, TIntegral>& source);
  template <typename TScalar, typename TIntegral>
  static bool centerClip(MVector<TScalar, TIntegral>& vector, TIntegral min, TIntegral max,
                         const MVector<TScalar, TIntegral>& source);
  // One draw of the element's own random member per element, in order.
  template <typename TScalar, typename TIntegral>
  static bool rand(MVector<TScalar, TIntegral>& vector, Random& generator);
  template <typename TScalar, typename TIntegral>
  static bool rand(MVector<TScalar, TIntegral>& vector, TIntegral min, TIntegral max,
                   Random& generator);
  template <typename TScalar, typename TIntegral>
  static bool grand(MVector<TScalar, TIntegral>& vector, TIntegral mean, TIntegral stddev,
                    Random& generator);

  // ---- positioning (mvec_09) ----
  // `count` elements of the source from `source_offset` into the vector from
  // `offset` (at most its length); the vector grows as needed, and places of
  // the block without a source element become 0.
  template <typename TScalar, typename TIntegral>
  static bool move(MVector<TScalar, TIntegral>& vector, const MVector<TScalar, TIntegral>& source,
                   int32_t count, int32_t source_offset, int32_t offset);
  // Towards higher positions for places > 0, lower otherwise; vacated places
  // become 0 and the length stays.
  template <typename TScalar, typename TIntegral>
  static bool shift(MVector<TScalar, TIntegral>& vector, int32_t places);
  template <typename TScalar, typename TIntegral>
  static bool shift(MVector<TScalar, TIntegral>& vector, const MVector<TScalar, TIntegral>& source,
                    int32_t places);
  template <typename TScalar, typename TIntegral>
  static bool concat(MVector<TScalar, TIntegral>& vector,
                     const MVector<TScalar, TIntegral>& source);
  template <typename TScalar, typename TIntegral>
  static bool concat(MVector<TScalar, TIntegral>& vector, const MVector<TScalar, TIntegral>& first,
                     const MVector<TScalar, TIntegral>& second);
  // The vector becomes the source without `count` elements from `offset`.
  template <typename TScalar, typename TIntegral>
  static bool deleteRange(MVector<TScalar, TIntegral>& vector,
                          const MVector<TScalar, TIntegral>& source, int32_t offset, int32_t count);
  template <typename TScalar, typename TIntegral>
  static bool setRange(MVector<TScalar, TIntegral>& vector, int32_t offset, int32_t count,
                       TIntegral value);

  // ---- sorting, indexing, search and reordering (mvec_10) ----
  // A random-pivot quicksort: one draw of Random::GLOBAL_UNIFORM for every
  // range it partitions. DESCENDING sorts descending, any other order
  // ascending; the vector first becomes a copy of the source.
  template <typename TScalar, typename TIntegral>
  static bool sort(MVector<TScalar, TIntegral>& vector, const MVector<TScalar, TIntegral>& source,
                   Integral::ORDER order);
  // The positions of the elements in ascending order of their values.
  template <typename TScalar, typename TIntegral>
  static bool index(const MVector<TScalar, TIntegral>& vector, MVector<Long, int32_t>& indices);
  // The first position from `start` up (the last from `start` down) holding
  // the value, or -1.
  template <typename TScalar, typename TIntegral>
  static int32_t first(const MVector<TScalar, TIntegral>& vector, TIntegral value, int32_t start);
  template <typename TScalar, typename TIntegral>
  static int32_t last(const MVector<TScalar, TIntegral>& vector, TIntegral value, int32_t start);
  // Element k becomes source element indices(k).
  template <typename TScalar, typename TIntegral>
  static bool reorder(MVector<TScalar, TIntegral>& vector, const MVector<Long, int32_t>& indices);
  template <typename TScalar, typename TIntegral>
  static bool reorder(MVector<TScalar, TIntegral>& vector,
                      const MVector<TScalar, TIntegral>& source,
                      const MVector<Long, int32_t>& indices);

  // ---- powers, extremes and memory size (mvec_11) ----
  // Element k becomes the element class's pow of source element k and the
  // exponent converted to the element type.
  template <typename TScalar, typename TIntegral>
  static bool pow(MVector<TScalar, TIntegral>& vector, const MVector<TScalar, TIntegral>& source,
                  double exponent);
  // The extreme and its first position; an empty vector is fatal 52. The
  // magnitude forms give the magnitude (the element class's abs).
  template <typename TScalar, typename TIntegral>
  static TIntegral max(const MVector<TScalar, TIntegral>& vector, int32_t& position);
  template <typename TScalar, typename TIntegral>
  static TIntegral min(const MVector<TScalar, TIntegral>& vector, int32_t& position);
  template <typename TScalar, typename TIntegral>
  static TIntegral maxMag(const MVector<TScalar, TIntegral>& vector, int32_t& position);
  template <typename TScalar, typename TIntegral>
  static TIntegral minMag(const MVector<TScalar, TIntegral>& vector, int32_t& position);
  // 8 bytes and the width of an element for every slot of the capacity.
  template <typename TScalar, typename TIntegral>
  static int32_t memSize(const MVector<TScalar, TIntegral>& vector);

  // ---- self-test driver and parts (MVectorDiagnose.h; driver instances in mvec_02) ----
  // Each part checks one vector type and returns true, or ends the process
  // with the report of the first failed check.
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose1(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose2(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose3(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose4(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose5(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose6(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose7(Integral::DEBUG level);
  template <typename TVector, typename TScalar, typename TIntegral>
  static bool diagnose8(Integral::DEBUG level);

  // Source name of the reports made by the bodies in this header.
  static constexpr char HEADER_UNIT[] = "MVector";
};

template <typename TScalar, typename TIntegral>
class MVector {
 public:
  using Traits = MScalarTraits<TIntegral>;

  static inline const SysString CLASS_NAME{L"MVector"};
  static inline const SysString DEF_PARAM{L"value"};
  static constexpr TIntegral DEF_VALUE = TScalar::DEF_VALUE;
  static constexpr TIntegral DEF_OFFSET = 0;
  static constexpr TIntegral DEF_INCR = 1;
  static inline Integral::DEBUG debug_level_d = Integral::NONE;

  // ---- storage and lifecycle (mvec_00) ----
  MVector() = default;
  explicit MVector(int32_t length);
  MVector(const MVector& vector) { assign(vector); }
  // A deep copy: two vectors never share an element array.
  MVector& operator=(const MVector& vector) {
    assign(vector);
    return *this;
  }
  ~MVector();

  bool setCapacity(int32_t capacity, bool preserve);
  bool setLength(int32_t length, bool preserve);
  int32_t length() const { return length_d; }
  int32_t getCapacity() const { return capacity_d; }

  bool assign(TIntegral value);
  bool assign(int32_t length, TIntegral value);
  bool clear(Integral::CMODE cmode = Integral::RESET);

  // Element access, unchecked: the caller keeps 0 <= index < length().
  TScalar& operator()(int32_t index) { return v_d[index]; }
  const TScalar& operator()(int32_t index) const { return v_d[index]; }

  static const SysString& name() { return CLASS_NAME; }
  static bool setDebug(Integral::DEBUG level) {
    debug_level_d = level;
    return true;
  }
  bool debug(const wchar_t* message) const { return debug(CLASS_NAME, message); }
  bool debug(const SysString& cname, const wchar_t* message) const;

  static bool diagnose(Integral::DEBUG level) {
    return MVectorMethods::diagnose<MVector, TScalar, TIntegral>(level);
  }

  // ---- conversions (here) ----
  // This vector becomes a copy of `vector`, each element converted; the
  // same-type form is the copy of a vector.
  template <typename TAScalar, typename TAIntegral>
  bool assign(const MVector<TAScalar, TAIntegral>& vector);

  // ---- assignment from text and swap (mvec_05) ----
  bool assign(const SysString& text, wchar_t delimiter) {
    return MVectorMethods::assign(*this, text, delimiter);
  }
  bool assign(const wchar_t* text, wchar_t delimiter) {
    return MVectorMethods::assign(*this, text, delimiter);
  }
  bool swap(MVector& vector) { return MVectorMethods::swap(*this, vector); }

  // ---- object files (mvec_03, mvec_04) ----
  bool read(Sof& sof, int32_t tag, const SysString& name) {
    return MVectorMethods::read(*this, sof, tag, name);
  }
  bool readData(Sof& sof, const SysString& pname, int32_t size, bool param, bool nested) {
    return MVectorMethods::readData(*this, sof, pname, size, param, nested);
  }
  bool readStart(Sof& sof, SofParser& parser, const SysString& pname, int32_t size, bool param,
                 bool nested) {
    return MVectorMethods::readStart(*this, sof, parser, pname, size, param, nested);
  }
  int32_t readPartialData(Sof& sof, SofParser& parser, int32_t start_pos, int32_t num_elem,
                          const SysString& pname, int32_t size, bool param, bool nested) {
    return MVectorMethods::readPartialData(*this, sof, parser, start_pos, num_elem, pname, size,
                                           param, nested);
  }
  // Partial reading keeps no state in the vector: nothing to end.
  bool readTerminate() { return true; }
  bool write(Sof& sof, int32_t tag, const SysString& name) const {
    return MVectorMethods::write(*this, sof, tag, name);
  }
  bool writeData(Sof& sof, const SysString& pname) const {
    return MVectorMethods::writeData(*this, sof, pname);
  }
  int32_t sofSize() const { return MVectorMethods::sofSize(*this); }
  int32_t writeStart(Sof& sof, const SysString& pname) const {
    return MVectorMethods::writeStart(*this, sof, pname);
  }
  int32_t writePartialData(Sof& sof, int32_t& count) const {
    return MVectorMethods::writePartialData(*this, sof, count);
  }
  bool writeTerminate(Sof& sof, int32_t start_pos, int32_t count, const SysString& pname) const {
    return MVectorMethods::writeTerminate(*this, sof, start_pos, count, pname);
  }

  // ---- statistics and ramps (mvec_06) ----
  bool ramp(TIntegral offset, TIntegral incr) { return MVectorMethods::ramp(*this, offset, incr); }
  bool ramp(TIntegral offset, TIntegral incr, TIntegral end) {
    return MVectorMethods::ramp(*this, offset, incr, end);
  }
  TIntegral sum() const { return MVectorMethods::sum(*this); }
  TIntegral sumSquare() const { return MVectorMethods::sumSquare(*this); }
  TIntegral mean() const { return MVectorMethods::mean(*this); }
  TIntegral rms() const { return MVectorMethods::rms(*this); }
  TIntegral var() const { return MVectorMethods::var(*this); }
  TIntegral stdev() const { return MVectorMethods::stdev(*this); }
  TIntegral dotProduct(const MVector& vector) const {
    return MVectorMethods::dotProduct(*this, vector);
  }
  TIntegral normSquare(const MVector& vector) const {
    return MVectorMethods::normSquare(*this, vector);
  }
  TIntegral norm(const MVector& vector) const { return MVectorMethods::norm(*this, vector); }
  int32_t numNotEqual(TIntegral value) const { return MVectorMethods::numNotEqual(*this, value); }
  int32_t numEqual(TIntegral value) const { return MVectorMethods::numEqual(*this, value); }

  // ---- limits (mvec_07) and random fill (mvec_08) ----
  bool limit(TIntegral min, TIntegral max) { return MVectorMethods::limit(*this, min, max, *this); }
  bool limit(TIntegral min, TIntegral max, const MVector& vector) {
    return MVectorMethods::limit(*this, min, max, vector);
  }
  bool limitMin(TIntegral min) { return MVectorMethods::limitMin(*this, min, *this); }
  bool limitMin(TIntegral min, const MVector& vector) {
    return MVectorMethods::limitMin(*this, min, vector);
  }
  bool limitMax(TIntegral max) { return MVectorMethods::limitMax(*this, max, *this); }
  bool limitMax(TIntegral max, const MVector& vector) {
    return MVectorMethods::limitMax(*this, max, vector);
  }
  bool limitMag(TIntegral thresh, TIntegral output) {
    return MVectorMethods::limitMag(*this, thresh, output, *this);
  }
  bool limitMag(TIntegral thresh, TIntegral output, const MVector& vector) {
    return MVectorMethods::limitMag(*this, thresh, output, vector);
  }
  bool centerClip(TIntegral min, TIntegral max) {
    return MVectorMethods::centerClip(*this, min, max, *this);
  }
  bool centerClip(TIntegral min, TIntegral max, const MVector& vector) {
    return MVectorMethods::centerClip(*this, min, max, vector);
  }
  bool rand(Random& generator = Random::GLOBAL_UNIFORM) {
    return MVectorMethods::rand(*this, generator);
  }
  bool rand(TIntegral min, TIntegral max, Random& generator = Random::GLOBAL_UNIFORM) {
    return MVectorMethods::rand(*this, min, max, generator);
  }
  bool grand(TIntegral mean, TIntegral stddev, Random& generator = Random::GLOBAL_GAUSSIAN) {
    return MVectorMethods::grand(*this, mean, stddev, generator);
  }

  // ---- positioning (mvec_09) ----
  bool move(const MVector& vector, int32_t count, int32_t source_offset, int32_t offset) {
    return MVectorMethods::move(*this, vector, count, source_offset, offset);
  }
  bool shift(int32_t places) { return MVectorMethods::shift(*this, places); }
  bool shift(const MVector& vector, int32_t places) {
    return MVectorMethods::shift(*this, vector, places);
  }
  bool concat(const MVector& vector) { return MVectorMethods::concat(*this, vector); }
  bool concat(const MVector& first, const MVector& second) {
    return MVectorMethods::concat(*this, first, second);
  }
  bool deleteRange(int32_t offset, int32_t count) {
    return MVectorMethods::deleteRange(*this, *this, offset, count);
  }
  bool deleteRange(const MVector& vector, int32_t offset, int32_t count) {
    return MVectorMethods::deleteRange(*this, vector, offset, count);
  }
  bool setRange(int32_t offset, int32_t count, TIntegral value) {
    return MVectorMethods::setRange(*this, offset, count, value);
  }

  // ---- sorting, indexing, search and reordering (mvec_10) ----
  bool sort(Integral::ORDER order) { return MVectorMethods::sort(*this, *this, order); }
  bool sort(const MVector& vector, Integral::ORDER order) {
    return MVectorMethods::sort(*this, vector, order);
  }
  bool index(MVector<Long, int32_t>& indices) const {
    return MVectorMethods::index(*this, indices);
  }
  int32_t first(TIntegral value, int32_t start) const {
    return MVectorMethods::first(*this, value, start);
  }
  int32_t last(TIntegral value, int32_t start) const {
    return MVectorMethods::last(*this, value, start);
  }
  bool reorder(const MVector<Long, int32_t>& indices) {
    return MVectorMethods::reorder(*this, indices);
  }
  bool reorder(const MVector& vector, const MVector<Long, int32_t>& indices) {
    return MVectorMethods::reorder(*this, vector, indices);
  }

  // ---- powers, extremes and memory size (mvec_11) ----
  bool pow(double exponent) { return MVectorMethods::pow(*this, *this, exponent); }
  bool pow(const MVector& vector, double exponent) {
    return MVectorMethods::pow(*this, vector, exponent);
  }
  TIntegral max(int32_t& position) const { return MVectorMethods::max(*this, position); }
  TIntegral min(int32_t& position) const { return MVectorMethods::min(*this, position); }
  TIntegral maxMag(int32_t& position) const { return MVectorMethods::maxMag(*this, position); }
  TIntegral minMag(int32_t& position) const { return MVectorMethods::minMag(*this, position); }
  // Each keeps the position it does not return in a place of its own.
  TIntegral max() const {
    static int32_t pos;
    return max(pos);
  }
  TIntegral min() const {
    static int32_t pos;
    return min(pos);
  }
  TIntegral maxMag() const {
    static int32_t pos;
    return maxMag(pos);
  }
  TIntegral minMag() const {
    static int32_t pos;
    return minMag(pos);
  }
  int32_t memSize() const { return MVectorMethods::memSize(*this); }

  // ---- element-wise application and comparison (here) ----
  // The members of the element class that apply takes.
  using Predicate = bool (TScalar::*)(TIntegral) const;
  using Unary = TIntegral (TScalar::*)(TIntegral);
  using Binary = TIntegral (TScalar::*)(TIntegral, TIntegral);

  // Whether the predicate holds for every element with `value`.
  bool apply(TIntegral value, Predicate predicate) const;
  // This vector becomes op(vector[i]).
  bool apply(const MVector& vector, Unary op);
  // This vector becomes op(vector[i], value).
  bool apply(const MVector& vector, TIntegral value, Binary op);
  // This vector becomes op(first[i], second[i]); the lengths must agree.
  template <typename TAScalar, typename TAIntegral>
  bool apply(const MVector& first, const MVector<TAScalar, TAIntegral>& second, Binary op);

  // Every element compared with the value (an empty vector satisfies all).
  bool eq(TIntegral value) const { return apply(value, &TScalar::eq); }
  bool ne(TIntegral value) const { return apply(value, &TScalar::ne); }
  bool lt(TIntegral value) const { return apply(value, &TScalar::lt); }
  bool le(TIntegral value) const { return apply(value, &TScalar::le); }
  bool gt(TIntegral value) const { return apply(value, &TScalar::gt); }
  bool ge(TIntegral value) const { return apply(value, &TScalar::ge); }
  bool operator==(TIntegral value) const { return eq(value); }
  bool operator!=(TIntegral value) const { return ne(value); }
  bool operator<(TIntegral value) const { return lt(value); }
  bool operator<=(TIntegral value) const { return le(value); }
  bool operator>(TIntegral value) const { return gt(value); }
  bool operator>=(TIntegral value) const { return ge(value); }
  // Equal lengths and equal elements (capacities aside).
  bool eq(const MVector& vector) const;
  bool ne(const MVector& vector) const { return !eq(vector); }
  // As eq, each pair within the element's tolerance (exact for integers).
  bool almostEqual(const MVector& vector, double percent, double bound) const;
  bool almostEqual(TIntegral value, double percent, double bound) const;

  // ---- element-wise arithmetic and bitwise operations (here) ----
  // Shapes: (value) in place; (vector, value) from a source; (vector) in
  // place with a vector of equal length; (vector, vector) from two sources;
  // () and (vector) unary. Float and Double have no remainder or bitwise
  // operations: those members return false and change nothing.
  bool add(TIntegral value) { return apply(*this, value, &TScalar::add); }
  bool add(const MVector& vector, TIntegral value) { return apply(vector, value, &TScalar::add); }
  bool add(const MVector& vector) { return apply(*this, vector, &TScalar::add); }
  bool sub(TIntegral value) { return apply(*this, value, &TScalar::sub); }
  bool sub(const MVector& vector, TIntegral value) { return apply(vector, value, &TScalar::sub); }
  bool sub(const MVector& vector) { return apply(*this, vector, &TScalar::sub); }
  bool mult(TIntegral value) { return apply(*this, value, &TScalar::mult); }
  bool mult(const MVector& vector, TIntegral value) { return apply(vector, value, &TScalar::mult); }
  bool mult(const MVector& vector) { return apply(*this, vector, &TScalar::mult); }
  bool div(TIntegral value) { return apply(*this, value, &TScalar::div); }
  bool div(const MVector& vector, TIntegral value) { return apply(vector, value, &TScalar::div); }
  bool div(const MVector& vector) { return apply(*this, vector, &TScalar::div); }

  bool mod(TIntegral value) { return integerOnly(*this, value, &TScalar::mod); }
  bool mod(const MVector& vector, TIntegral value) {
    return integerOnly(vector, value, &TScalar::mod);
  }
  bool mod(const MVector& vector) { return integerOnly(*this, vector, &TScalar::mod); }
  bool mod(const MVector& first, const MVector& second) {
    return integerOnly(first, second, &TScalar::mod);
  }
  bool band(TIntegral value) { return integerOnly(*this, value, &TScalar::band); }
  bool band(const MVector& vector, TIntegral value) {
    return integerOnly(vector, value, &TScalar::band);
  }
  bool band(const MVector& vector) { return integerOnly(*this, vector, &TScalar::band); }
  bool band(const MVector& first, const MVector& second) {
    return integerOnly(first, second, &TScalar::band);
  }
  bool bor(TIntegral value) { return integerOnly(*this, value, &TScalar::bor); }
  bool bor(const MVector& vector, TIntegral value) {
    return integerOnly(vector, value, &TScalar::bor);
  }
  bool bor(const MVector& vector) { return integerOnly(*this, vector, &TScalar::bor); }
  bool bor(const MVector& first, const MVector& second) {
    return integerOnly(first, second, &TScalar::bor);
  }
  bool bxor(TIntegral value) { return integerOnly(*this, value, &TScalar::bxor); }
  bool bxor(const MVector& vector, TIntegral value) {
    return integerOnly(vector, value, &TScalar::bxor);
  }
  bool bxor(const MVector& vector) { return integerOnly(*this, vector, &TScalar::bxor); }
  bool bxor(const MVector& first, const MVector& second) {
    return integerOnly(first, second, &TScalar::bxor);
  }
  bool brs(TIntegral count) { return integerOnly(*this, count, &TScalar::brs); }
  bool brs(const MVector& vector, TIntegral count) {
    return integerOnly(vector, count, &TScalar::brs);
  }
  bool bls(TIntegral count) { return integerOnly(*this, count, &TScalar::bls); }
  bool bls(const MVector& vector, TIntegral count) {
    return integerOnly(vector, count, &TScalar::bls);
  }
  bool bcmpl() { return integerOnly(*this, &TScalar::bcmpl); }
  bool bcmpl(const MVector& vector) { return integerOnly(vector, &TScalar::bcmpl); }

  // ---- element-wise mathematical functions (here) ----
  // f() replaces every element by f of itself; f(vector) makes this vector
  // f of each element of the source. The rule for one element is the element
  // class's member of the same name.
#define MVECTOR_ELEMENT_FUNCTION(f)              \
  bool f() { return apply(*this, &TScalar::f); } \
  bool f(const MVector& vector) { return apply(vector, &TScalar::f); }
  MVECTOR_ELEMENT_FUNCTION(exp)
  MVECTOR_ELEMENT_FUNCTION(exp2)
  MVECTOR_ELEMENT_FUNCTION(exp10)
  MVECTOR_ELEMENT_FUNCTION(log)
  MVECTOR_ELEMENT_FUNCTION(log1p)
  MVECTOR_ELEMENT_FUNCTION(log2)
  MVECTOR_ELEMENT_FUNCTION(log10)
  MVECTOR_ELEMENT_FUNCTION(factorial)
  MVECTOR_ELEMENT_FUNCTION(sqrt)
  MVECTOR_ELEMENT_FUNCTION(square)
  MVECTOR_ELEMENT_FUNCTION(inverse)
  MVECTOR_ELEMENT_FUNCTION(abs)
  MVECTOR_ELEMENT_FUNCTION(sign)
  MVECTOR_ELEMENT_FUNCTION(round)
  MVECTOR_ELEMENT_FUNCTION(ceil)
  MVECTOR_ELEMENT_FUNCTION(floor)
  MVECTOR_ELEMENT_FUNCTION(rceil)
  MVECTOR_ELEMENT_FUNCTION(rfloor)
  MVECTOR_ELEMENT_FUNCTION(fraction)
  MVECTOR_ELEMENT_FUNCTION(sin)
  MVECTOR_ELEMENT_FUNCTION(cos)
  MVECTOR_ELEMENT_FUNCTION(tan)
  MVECTOR_ELEMENT_FUNCTION(asin)
  MVECTOR_ELEMENT_FUNCTION(acos)
  MVECTOR_ELEMENT_FUNCTION(atan)
#undef MVECTOR_ELEMENT_FUNCTION
  bool neg() { return apply(*this, &TScalar::neg); }
  // Ushort, Ulong and Ullong elements do not negate (their member stores
  // nothing): the vector becomes a copy of the source.
  bool neg(const MVector& vector) {
    if constexpr (!Traits::NEG_STORES) return assign(vector);
    return apply(vector, &TScalar::neg);
  }

 private:
  friend class MVectorMethods;
  template <typename, typename>
  friend class MVector;

  // Sizes the vector to `length` elements that the caller overwrites at once
  // through `put`: the effect of setLength(length, false) without zeroing
  // slots first. False (after the report) when no storage could be had.
  bool setLengthForOverwrite(int32_t length);
  // Stores value x in slot i (which may be a fresh, never written slot).
  void put(int32_t index, TIntegral x) { ::new (static_cast<void*>(v_d + index)) TScalar(x); }
  // A new array of `capacity` slots with none written, or null (reported by
  // the caller) when it cannot be had.
  static TScalar* newArray(int32_t capacity);
  // Replaces the array by one of exactly `capacity` slots whose first `keep`
  // elements are the old ones and, when `zero`, the others 0.
  bool reallocate(int32_t capacity, int32_t keep, bool zero);
  void releaseArray();

  // apply for the operations that Float and Double lack: false at once.
  bool integerOnly(const MVector& vector, TIntegral value, Binary op) {
    if constexpr (Traits::is_real) return false;
    return apply(vector, value, op);
  }
  bool integerOnly(const MVector& first, const MVector& second, Binary op) {
    if constexpr (Traits::is_real) return false;
    return apply(first, second, op);
  }
  bool integerOnly(const MVector& vector, Unary op) {
    if constexpr (Traits::is_real) return false;
    return apply(vector, op);
  }

  TScalar* v_d = nullptr;
  Long length_d;
  Long capacity_d;
};

// ---- object files ----

template <typename TScalar, typename TIntegral>
inline int32_t MVectorMethods::sofSize(const MVector<TScalar, TIntegral>& vector) {
  const int64_t bytes =
      MScalarTraits<int32_t>::WIDTH + int64_t{vector.length()} * MScalarTraits<TIntegral>::WIDTH;
  return static_cast<int32_t>(bytes);
}

// ---- conversions ----

template <typename TTo, typename TFrom>
inline TTo MVectorMethods::convert(TFrom value) {
  if constexpr (std::is_same_v<TTo, TFrom> || std::is_floating_point_v<TTo> ||
                std::is_integral_v<TFrom>) {
    // Same type, to a real type, or integer to integer (kept modulo 2^width).
    return static_cast<TTo>(value);
  } else {
    // A real value is truncated toward zero into a signed intermediate (32
    // bits for the narrow targets and Long, 64 bits for Ulong and Llong) and
    // then keeps its low bits; Ullong takes negatives as 0. NaN and values
    // beyond the intermediate take the defined conversion.
    const double r = static_cast<double>(value);
    if constexpr (std::is_same_v<TTo, uint64_t> || std::is_same_v<TTo, int64_t>) {
      return MScalarTraits<TTo>::fromReal(r);
    } else if constexpr (std::is_same_v<TTo, uint32_t>) {
      return static_cast<TTo>(MScalarTraits<int64_t>::fromReal(r));
    } else {
      return static_cast<TTo>(MScalarTraits<int32_t>::fromReal(r));
    }
  }
}

template <typename TScalar, typename TIntegral>
template <typename TAScalar, typename TAIntegral>
inline bool MVector<TScalar, TIntegral>::assign(const MVector<TAScalar, TAIntegral>& vector) {
  const int32_t n = vector.length();
  if (!setLengthForOverwrite(n)) {
    return Error::handle(MVectorMethods::name(), L"assign", Error::ERR_NOMEM,
                         MVectorMethods::HEADER_UNIT, __LINE__);
  }
  const TAScalar* from = vector.v_d;
  for (int32_t i = 0; i < n; i++) {
    put(i, MVectorMethods::convert<TIntegral, TAIntegral>(from[i]));
  }
  return true;
}

template <typename TScalar, typename TIntegral, typename TAIntegral>
requires SysString::is_number_v<TAIntegral>
inline bool MVectorMethods::assign(MVector<TScalar, TIntegral>& vector, int32_t count,
                                   const TAIntegral* values) {
  if (count <= 0) {
    return Error::handle(name(), L"assign", Error::ERR_ARG, HEADER_UNIT, __LINE__);
  }
  // Values that lie in the vector's own storage are read from a copy, since
  // sizing the vector may move or overwrite them.
  std::unique_ptr<TAIntegral[]> aside;
  const auto first = reinterpret_cast<uintptr_t>(values);
  const auto begin = reinterpret_cast<uintptr_t>(vector.v_d);
  const auto end = begin + static_cast<uintptr_t>(vector.getCapacity()) * sizeof(TScalar);
  if (vector.v_d != nullptr && first < end && first + count * sizeof(TAIntegral) > begin) {
    aside.reset(new TAIntegral[count]);
    std::memcpy(aside.get(), values, count * sizeof(TAIntegral));
    values = aside.get();
  }
  if (!vector.setLengthForOverwrite(count)) {
    return Error::handle(name(), L"assign", Error::ERR_NOMEM, HEADER_UNIT, __LINE__);
  }
  for (int32_t i = 0; i < count; i++) {
    vector.put(i, convert<TIntegral, TAIntegral>(values[i]));
  }
  return true;
}

// ---- element-wise application and comparison ----
// The apply forms are always inlined into the thin members that name an
// element member, so the member is known in the loop and its body inlined.

template <typename TScalar, typename TIntegral>
[[gnu::always_inline]] inline bool MVector<TScalar, TIntegral>::apply(TIntegral value,
                                                                      Predicate predicate) const {
  const int32_t n = length_d;
  for (int32_t i = 0; i < n; i++) {
    if (!(v_d[i].*predicate)(value)) return false;
  }
  return true;
}

template <typename TScalar, typename TIntegral>
[[gnu::always_inline]] inline bool MVector<TScalar, TIntegral>::apply(const MVector& vector,
                                                                      Unary op) {
  const int32_t n = vector.length();
  if (!setLengthForOverwrite(n)) {
    return Error::handle(CLASS_NAME, L"apply", Error::ERR_NOMEM, MVectorMethods::HEADER_UNIT,
                         __LINE__);
  }
  // Element i is written only from source element i, so the source may be
  // this vector.
  const TScalar* from = vector.v_d;
  for (int32_t i = n - 1; i >= 0; i--) (v_d[i].*op)(from[i]);
  return true;
}

template <typename TScalar, typename TIntegral>
[[gnu::always_inline]] inline bool MVector<TScalar, TIntegral>::apply(const MVector& vector,
                                                                      TIntegral value, Binary op) {
  const int32_t n = vector.length();
  if (!setLengthForOverwrite(n)) {
    return Error::handle(CLASS_NAME, L"apply", Error::ERR_NOMEM, MVectorMethods::HEADER_UNIT,
                         __LINE__);
  }
  const TScalar* from = vector.v_d;
  for (int32_t i = 0; i < n; i++) (v_d[i].*op)(from[i], value);
  return true;
}

template <typename TScalar, typename TIntegral>
template <typename TAScalar, typename TAIntegral>
[[gnu::always_inline]] inline bool MVector<TScalar, TIntegral>::apply(
    const MVector& first, const MVector<TAScalar, TAIntegral>& second, Binary op) {
  const int32_t n = first.length();
  if (n != second.length()) {
    return Error::handle(CLASS_NAME, L"apply", Error::ERR_ARG, MVectorMethods::HEADER_UNIT,
                         __LINE__);
  }
  if (!setLengthForOverwrite(n)) {
    return Error::handle(CLASS_NAME, L"apply", Error::ERR_NOMEM, MVectorMethods::HEADER_UNIT,
                         __LINE__);
  }
  const TScalar* a = first.v_d;
  const TAScalar* b = second.v_d;
  for (int32_t i = 0; i < n; i++) {
    (v_d[i].*op)(a[i], MVectorMethods::convert<TIntegral, TAIntegral>(b[i]));
  }
  return true;
}

template <typename TScalar, typename TIntegral>
inline bool MVector<TScalar, TIntegral>::eq(const MVector& vector) const {
  if (length() != vector.length()) return false;
  for (int32_t i = length() - 1; i >= 0; i--) {
    if (!v_d[i].eq(static_cast<TIntegral>(vector.v_d[i]))) return false;
  }
  return true;
}

template <typename TScalar, typename TIntegral>
inline bool MVector<TScalar, TIntegral>::almostEqual(const MVector& vector, double percent,
                                                     double bound) const {
  if (length() != vector.length()) return false;
  for (int32_t i = length() - 1; i >= 0; i--) {
    if (!v_d[i].almostEqual(static_cast<TIntegral>(vector.v_d[i]), percent, bound)) return false;
  }
  return true;
}

template <typename TScalar, typename TIntegral>
inline bool MVector<TScalar, TIntegral>::almostEqual(TIntegral value, double percent,
                                                     double bound) const {
  for (int32_t i = length() - 1; i >= 0; i--) {
    if (!v_d[i].almostEqual(value, percent, bound)) return false;
  }
  return true;
}
