// MVectorDiagnose: the parts of the vector self-test.
//
// Templates over the vector type under test, its element class and its
// primitive type, so any type with the members of MVector can be checked.
// Every operation under test is called as a member of the vector type, so a
// vector type that replaces one member is checked through its own version.
// A failed check writes the dumps of its row and reports error 25 under the
// class name "MVector" and the unit name "mvec_02"; the report is fatal, so
// the first failure ends the process and its exit removes the temporary
// files of part one.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "Console.h"
#include "Error.h"
#include "File.h"
#include "Integral.h"
#include "MVector.h"
#include "Random.h"
#include "Sof.h"
#include "SofParser.h"
#include "SysString.h"

// The texts and the shared steps of the self-test parts.
class MVectorDiagnoseSupport {
 public:
  static constexpr const char* UNIT_NAME = "mvec_02";
  // The tolerance of every inexact comparison.
  static constexpr double PERCENT = 0.1;
  static constexpr double BOUND = 0.01;
  // The two fixtures that most parts start from.
  static constexpr const wchar_t* TEXT_0 = L"1, 3, 5, 7, 9";
  static constexpr const wchar_t* TEXT_1 = L"0, 2, 4, 6, 8";
  static constexpr wchar_t DELIMITER = L',';

  MVectorDiagnoseSupport() = delete;

  // `text` on the console when the level is at least `from`.
  static void say(Integral::DEBUG level, Integral::DEBUG from, const wchar_t* text) {
    if (level >= from) Console::put(text);
  }

  // A title one indentation level out from the lines around it.
  static void title(const wchar_t* text) {
    Console::cons_d.decreaseIndention();
    Console::put(text);
    Console::cons_d.increaseIndention();
  }

  // The fatal report of a failed check at `line`.
  static bool fail(const SysString& cname, const wchar_t* method, int32_t line) {
    return Error::handle(cname, method, Error::ERR_DIAG, UNIT_NAME, line, Error::FATAL,
                         Error::DEF_EXTRAS);
  }
  static bool fail(const wchar_t* method, int32_t line) {
    return fail(MVectorMethods::name(), method, line);
  }

  // Whether one element matches `expected`: exactly for the integer types,
  // within the tolerance for Float and Double.
  template <typename TScalar, typename TIntegral>
  static bool matches(const TScalar& element, TIntegral expected) {
    return element.almostEqual(expected, PERCENT, BOUND);
  }
};

// The objects that part one builds and its sections, in the order in which
// they run: set-up, copy and swap; whole-vector round trips through a text and
// a binary object file; partial reading and writing; conversions, fill, clear
// and memory size.
template <typename TVector, typename TScalar, typename TIntegral>
class MVectorDiagnoseOne {
 public:
  using S = MVectorDiagnoseSupport;

  static constexpr int32_t RAMP_LENGTH = 1024;
  static constexpr int32_t RAMP_STEP = 3;
  static constexpr int32_t COUNT_LENGTH = 50;
  static constexpr int32_t RANDOM_LENGTH = 80000;
  static constexpr int32_t ONE_VALUE = 42;
  static constexpr int32_t TAG_EMPTY = 10;
  static constexpr int32_t TAG_ONE = 11;
  static constexpr int32_t TAG_0 = 0;
  static constexpr int32_t TAG_1 = 1;
  static constexpr int32_t TAG_RAMP = 7;
  static constexpr int32_t TAG_RANDOM = 9;
  static constexpr int32_t PARTIAL_START = 896;
  static constexpr int32_t PARTIAL_FIRST = 256;
  static constexpr int32_t PARTIAL_FIRST_GOT = 128;
  static constexpr int32_t PARTIAL_SECOND = 64;
  static constexpr int32_t CHUNK_LENGTH = 50;
  static constexpr int32_t CHUNKS[] = {20, 25, 30, 35};
  static constexpr int32_t CHUNKS_LENGTH = 200;
  static constexpr int32_t CONVERT_LENGTH = 5;
  static constexpr int32_t CONVERT_VALUE = 43;
  static constexpr int32_t FILL_LENGTH = 20;
  static constexpr int32_t FILL_VALUE = 27;

  static constexpr const wchar_t* IO_TITLE = L"testing io methods:\n";
  static constexpr const wchar_t* REOPENED = L"files written, closed, and opened:\n";
  static constexpr const wchar_t* READ_BIG_TEXT = L"reading big text\n";
  static constexpr const wchar_t* READ_BIG_BINARY = L"reading big binary\n";
  static constexpr const wchar_t* READ_BIG_DONE = L"completed read big\n";
  static constexpr const wchar_t* EXTENDED_TITLE =
      L"testing class-specific public methods: ext. to required methods...\n";
  static constexpr const wchar_t* PARTIAL_TITLE = L"testing partial io methods:\n";
  static constexpr const wchar_t* MEM_SIZE = L"memSize of sof_0: ";

  explicit MVectorDiagnoseOne(Integral::DEBUG level)
      : level_d(level), val4(RAMP_LENGTH), val5(RAMP_LENGTH), val6(COUNT_LENGTH) {
    Integral::makeTemp(tmp_text);
    Integral::makeTemp(tmp_bin);
    val0.assign(S::TEXT_0, S::DELIMITER);
    val1.setLength(CONVERT_LENGTH, false);
    val1.assign(S::TEXT_1, S::DELIMITER);
    for (int32_t i = 0; i < RAMP_LENGTH; i++) val4(i) = v(RAMP_STEP * i);
    for (int32_t i = 0; i < COUNT_LENGTH; i++) val6(i) = v(i);
  }

  bool run() { return copies() && roundTrips() && partialIo() && conversions(); }

  // Copying, swapping and emptying.
  bool copies() {
    if (level_d >= Integral::DETAILED) val6.debug(L"val6");

    val2.assign(val4);
    val4.swap(val5);
    if (!val5.eq(val2)) return S::fail(TVector::CLASS_NAME, L"swap", __LINE__);
    // ne holds only when no element is 0.
    if (val4.ne(v(0))) return S::fail(TVector::CLASS_NAME, L"swap", __LINE__);
    val5.swap(val4);
    if (!val4.eq(val2)) return S::fail(TVector::CLASS_NAME, L"swap", __LINE__);
    val2.setLength(0, true);
    if (val5.length() == 0) return S::fail(TVector::CLASS_NAME, L"swap", __LINE__);
    val5.setLength(0, true);
    if (val5.length() != 0) return S::fail(TVector::CLASS_NAME, L"setCapacity", __LINE__);
    return true;
  }

  // Six vectors written whole to both files, read back after a reopen.
  bool roundTrips() {
    S::say(level_d, Integral::DETAILED, IO_TITLE);
    TVector val_empty;
    TVector val_1(1);
    TVector val_big(RANDOM_LENGTH);
    val_big.rand(Random::GLOBAL_UNIFORM);
    val_1(0) = v(ONE_VALUE);

    sof_text.open(tmp_text, File::WRITE_ONLY, File::TEXT);
    sof_bin.open(tmp_bin, File::WRITE_ONLY, File::BINARY);
    const struct {
      int32_t tag;
      const TVector& vector;
    } objects[] = {{TAG_EMPTY, val_empty}, {TAG_ONE, val_1}, {TAG_0, val0},
                   {TAG_1, val1},          {TAG_RAMP, val4}, {TAG_RANDOM, val_big}};
    for (const auto& object : objects) {
      object.vector.write(sof_text, object.tag, TVector::CLASS_NAME);
      object.vector.write(sof_bin, object.tag, TVector::CLASS_NAME);
    }
    sof_text.close();
    sof_bin.close();

    if (level_d >= Integral::ALL) {
      TVector::setDebug(Integral::NONE);
      val_1.debug(L"val_1");
      val0.debug(L"val0");
    }

    // A file opened for reading takes its form from its header.
    sof_text.open(tmp_text, File::READ_ONLY, File::TEXT);
    sof_bin.open(tmp_bin, File::READ_ONLY, File::TEXT);
    S::say(level_d, Integral::DETAILED, REOPENED);

    if (!read(sof_text, TAG_EMPTY) || val2.length() != 0) return fail(L"read-text", __LINE__);
    if (!read(sof_bin, TAG_EMPTY) || val2.length() != 0) return fail(L"read-bin", __LINE__);
    if (!read(sof_text, TAG_ONE) || !isOne()) return fail(L"read-text", __LINE__);
    if (!read(sof_bin, TAG_ONE) || !isOne()) return fail(L"read-bin", __LINE__);

    if (!read(sof_text, TAG_0) || !val2.almostEqual(val0, S::PERCENT, S::BOUND)) {
      val0.debug(L"val0");
      val2.debug(L"val2");
      return fail(L"read-text", __LINE__);
    }
    if (!read(sof_bin, TAG_0) || !val2.almostEqual(val0, S::PERCENT, S::BOUND)) {
      return fail(L"read-bin", __LINE__);
    }
    if (!read(sof_text, TAG_1) || !val2.almostEqual(val1, S::PERCENT, S::BOUND)) {
      val2.debug(L"val2");
      val1.debug(L"val1");
      return fail(L"read-text", __LINE__);
    }
    if (!read(sof_bin, TAG_1) || !val2.almostEqual(val1, S::PERCENT, S::BOUND)) {
      return fail(L"read-bin", __LINE__);
    }

    S::say(level_d, Integral::ALL, READ_BIG_TEXT);
    if (!read(sof_text, TAG_RAMP) || !val4.almostEqual(val2, S::PERCENT, S::BOUND)) {
      return fail(L"read-big-text", __LINE__);
    }
    S::say(level_d, Integral::ALL, READ_BIG_BINARY);
    if (!read(sof_bin, TAG_RAMP) || !val4.almostEqual(val2, S::PERCENT, S::BOUND)) {
      return fail(L"read-big-bin", __LINE__);
    }
    // The random object is read back twice, from the binary file only.
    S::say(level_d, Integral::ALL, READ_BIG_DONE);
    if (!read(sof_bin, TAG_RANDOM) || !val_big.almostEqual(val2, S::PERCENT, S::BOUND)) {
      return fail(L"read-big-bin", __LINE__);
    }
    if (!read(sof_bin, TAG_RANDOM) || !val_big.almostEqual(val2, S::PERCENT, S::BOUND)) {
      return fail(L"read-big-bin", __LINE__);
    }
    val2.clear(Integral::RESET);

    sof_text.close();
    sof_bin.close();
    if (level_d >= Integral::BRIEF) S::title(EXTENDED_TITLE);
    return true;
  }

  // A stored vector read in two pieces; one object written in four pieces
  // and read back whole. Ends by removing both files.
  bool partialIo() {
    val0.assign(S::TEXT_0, S::DELIMITER);
    val1.assign(S::TEXT_1, S::DELIMITER);
    val4.setLength(RAMP_LENGTH, true);
    val5.setLength(RAMP_LENGTH, true);

    sof_text.open(tmp_text, File::READ_ONLY, File::TEXT);
    sof_bin.open(tmp_bin, File::READ_ONLY, File::BINARY);
    S::say(level_d, Integral::DETAILED, PARTIAL_TITLE);

    if (!find(sof_text)) return S::fail(L"find", __LINE__);
    if (!find(sof_bin)) return S::fail(L"find", __LINE__);
    SofParser parser_text;
    SofParser parser_bin;
    if (!val2.readStart(sof_text, parser_text, TVector::DEF_PARAM, -1, true, true)) {
      return S::fail(L"readStart", __LINE__);
    }
    if (!val3.readStart(sof_bin, parser_bin, TVector::DEF_PARAM, -1, true, true)) {
      return S::fail(L"readStart", __LINE__);
    }
    if (!readPartial(PARTIAL_FIRST, PARTIAL_FIRST_GOT, parser_text, parser_bin)) return false;

    val2.clear(Integral::RESET);
    val3.clear(Integral::RESET);
    // The parsers loaded above serve again after a new find.
    if (!find(sof_text)) return S::fail(L"find", __LINE__);
    if (!find(sof_bin)) return S::fail(L"find", __LINE__);
    if (!readPartial(PARTIAL_SECOND, PARTIAL_SECOND, parser_text, parser_bin)) return false;

    val2.clear(Integral::RESET);
    val3.clear(Integral::RESET);
    sof_text.close();
    sof_bin.close();

    // Both files start afresh with one object written in four chunks.
    sof_text.open(tmp_text, File::WRITE_ONLY, File::TEXT);
    sof_bin.open(tmp_bin, File::WRITE_ONLY, File::BINARY);
    int32_t count_text = 0;
    int32_t count_bin = 0;
    val4.setLength(0, true);
    val1.setLength(CHUNK_LENGTH, true);
    sof_text.put(TVector::CLASS_NAME, TAG_0, -1);
    sof_bin.put(TVector::CLASS_NAME, TAG_0, val4.sofSize());
    const int32_t start_text = val1.writeStart(sof_text, TVector::DEF_PARAM);
    const int32_t start_bin = val1.writeStart(sof_bin, TVector::DEF_PARAM);
    for (int32_t x : CHUNKS) {
      val1.assign(v(x));
      val4.concat(val1);
      val1.writePartialData(sof_text, count_text);
      val1.writePartialData(sof_bin, count_bin);
    }
    val1.writeTerminate(sof_text, start_text, count_text, TVector::DEF_PARAM);
    val1.writeTerminate(sof_bin, start_bin, count_bin, TVector::DEF_PARAM);
    sof_text.close();
    sof_bin.close();

    sof_text.open(tmp_text, File::READ_ONLY, File::TEXT);
    sof_bin.open(tmp_bin, File::READ_ONLY, File::TEXT);
    val2.read(sof_text, TAG_0, TVector::CLASS_NAME);
    val3.read(sof_bin, TAG_0, TVector::CLASS_NAME);
    if (val2.length() != CHUNKS_LENGTH) return S::fail(L"writePartial", __LINE__);
    if (val3.length() != CHUNKS_LENGTH) return S::fail(L"writePartial", __LINE__);
    if (!val2.almostEqual(val4, S::PERCENT, S::BOUND)) return S::fail(L"writePartial", __LINE__);

    sof_text.close();
    sof_bin.close();
    File::remove(tmp_text);
    File::remove(tmp_bin);
    return true;
  }

  // Copy, conversion from arrays and vectors of the nine element types, fill
  // and clear; the memory size at DETAILED.
  bool conversions() {
    val0.setLength(CONVERT_LENGTH, true);
    val1.setLength(CONVERT_LENGTH, true);
    val0.assign(v(CONVERT_VALUE));
    val1.assign(val0);
    if (!val0.eq(val1)) return S::fail(TVector::CLASS_NAME, L"assign", __LINE__);

    auto a_ushort = array<uint16_t>();
    auto a_ulong = array<uint32_t>();
    auto a_ullong = array<uint64_t>();
    auto a_short = array<int16_t>();
    auto a_long = array<int32_t>();
    auto a_llong = array<int64_t>();
    auto a_float = array<float>();
    auto a_double = array<double>();
    auto a_byte = array<uint8_t>();
    MVector<Byte, uint8_t> v_byte(CONVERT_LENGTH);
    MVector<Ushort, uint16_t> v_ushort(CONVERT_LENGTH);
    MVector<Ulong, uint32_t> v_ulong(CONVERT_LENGTH);
    MVector<Ullong, uint64_t> v_ullong(CONVERT_LENGTH);
    MVector<Short, int16_t> v_short(CONVERT_LENGTH);
    MVector<Long, int32_t> v_long(CONVERT_LENGTH);
    MVector<Llong, int64_t> v_llong(CONVERT_LENGTH);
    MVector<Float, float> v_float(CONVERT_LENGTH);
    MVector<Double, double> v_double(CONVERT_LENGTH);
    MVectorMethods::assign(v_byte, CONVERT_LENGTH, a_byte.get());
    MVectorMethods::assign(v_ushort, CONVERT_LENGTH, a_ushort.get());
    MVectorMethods::assign(v_ulong, CONVERT_LENGTH, a_ulong.get());
    MVectorMethods::assign(v_ullong, CONVERT_LENGTH, a_ullong.get());
    MVectorMethods::assign(v_short, CONVERT_LENGTH, a_short.get());
    MVectorMethods::assign(v_long, CONVERT_LENGTH, a_long.get());
    MVectorMethods::assign(v_llong, CONVERT_LENGTH, a_llong.get());
    MVectorMethods::assign(v_float, CONVERT_LENGTH, a_float.get());
    MVectorMethods::assign(v_double, CONVERT_LENGTH, a_double.get());

    // Each vector conversion is compared with the array conversion of the
    // same values just before it.
    if (!converts(a_ushort, v_ushort, L"assign(long, ushort*)", L"assign(vector_ushort)",
                  __LINE__) ||
        !converts(a_ulong, v_ulong, L"assign(long, ulong*)", L"assign(vector_ulong)", __LINE__) ||
        !converts(a_ullong, v_ullong, L"assign(long, ullong*)", L"assign(vector_ullong)",
                  __LINE__) ||
        !converts(a_short, v_short, L"assign(long, short*)", L"assign(vector_short)", __LINE__) ||
        !converts(a_long, v_long, L"assign(long, long*)", L"assign(vector_long)", __LINE__) ||
        !converts(a_llong, v_llong, L"assign(long, llong*)", L"assign(vector_llong)", __LINE__) ||
        !converts(a_float, v_float, L"assign(long, float*)", L"assign(vector_float)", __LINE__) ||
        !converts(a_double, v_double, L"assign(long, double*)", L"assign(vector_double)",
                  __LINE__) ||
        !converts(a_byte, v_byte, L"assign(long, byte*)", L"assign(vector_byte)", __LINE__)) {
      return false;
    }
    // Released in the order made.
    a_ushort.reset();
    a_ulong.reset();
    a_ullong.reset();
    a_short.reset();
    a_long.reset();
    a_llong.reset();
    a_float.reset();
    a_double.reset();
    a_byte.reset();

    val0.assign(FILL_LENGTH, v(FILL_VALUE));
    if (val0.ne(v(FILL_VALUE)) || val0.length() != FILL_LENGTH) {
      return S::fail(TVector::CLASS_NAME, L"assign", __LINE__);
    }
    val0.clear(Integral::RETAIN);
    if (val0.ne(TScalar::DEF_VALUE) || val0.length() != FILL_LENGTH) {
      return S::fail(TVector::CLASS_NAME, L"clear", __LINE__);
    }

    const int32_t size = val0.memSize();
    if (level_d > Integral::BRIEF) {
      SysString number;
      number.assign(size, SysString::DEF_FMT_LONG);
      SysString line(MEM_SIZE);
      line.concat(number);
      Console::put(line);
    }
    return true;
  }

 private:
  static TIntegral v(int64_t x) { return static_cast<TIntegral>(x); }

  // val2 emptied and the object of `tag` read into it.
  bool read(Sof& sof, int32_t tag) {
    val2.clear(Integral::RESET);
    return val2.read(sof, tag, TVector::CLASS_NAME);
  }
  bool isOne() const { return val2.length() == 1 && S::matches(val2(0), v(ONE_VALUE)); }
  bool fail(const wchar_t* method, int32_t line) {
    return S::fail(TVector::CLASS_NAME, method, line);
  }

  // The object of the ramp made current.
  static bool find(Sof& sof) {
    return sof.find(sof.getSymbolTable().getIndex(TVector::CLASS_NAME), TAG_RAMP);
  }

  // `wanted` values from PARTIAL_START of both files, `got` expected, each
  // element checked against the ramp, the text read first at every index.
  bool readPartial(int32_t wanted, int32_t got, SofParser& parser_text, SofParser& parser_bin) {
    if (val2.readPartialData(sof_text, parser_text, PARTIAL_START, wanted, TVector::DEF_PARAM, -1,
                             true, false) != got) {
      return fail(L"readPartial (text)", __LINE__);
    }
    if (val3.readPartialData(sof_bin, parser_bin, PARTIAL_START, wanted, TVector::DEF_PARAM, -1,
                             true, false) != got) {
      return fail(L"readPartial (binary)", __LINE__);
    }
    for (int32_t i = 0; i < got; i++) {
      const TIntegral expected = v(RAMP_STEP * (PARTIAL_START + i));
      if (i >= val2.length() || !S::matches(val2(i), expected)) {
        return fail(L"readPartialData (text)", __LINE__);
      }
      if (i >= val3.length() || !S::matches(val3(i), expected)) {
        return fail(L"readPartialData (binary)", __LINE__);
      }
    }
    return true;
  }

  // Five elements of 43.
  template <typename TAIntegral>
  static std::unique_ptr<TAIntegral[]> array() {
    std::unique_ptr<TAIntegral[]> values(new TAIntegral[CONVERT_LENGTH]);
    for (int32_t i = 0; i < CONVERT_LENGTH; i++) values[i] = static_cast<TAIntegral>(CONVERT_VALUE);
    return values;
  }

  // val0 from the array, then val1 from the vector of the same values.
  template <typename TAIntegral, typename TAVector>
  bool converts(const std::unique_ptr<TAIntegral[]>& values, const TAVector& vector,
                const wchar_t* array_method, const wchar_t* vector_method, int32_t line) {
    MVectorMethods::assign(val0, CONVERT_LENGTH, values.get());
    if (val0.ne(v(CONVERT_VALUE))) return fail(array_method, line);
    val1.assign(vector);
    if (!val0.eq(val1)) return fail(vector_method, line);
    return true;
  }

  const Integral::DEBUG level_d;
  SysString tmp_text;
  SysString tmp_bin;
  TVector val0;
  TVector val1;
  TVector val2;
  TVector val3;
  TVector val4;
  TVector val5;
  TVector val6;
  Sof sof_text;
  Sof sof_bin;
};

template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose1(Integral::DEBUG level) {
  return MVectorDiagnoseOne<TVector, TScalar, TIntegral>(level).run();
}

// ---------------------------------------------------------------------------
// Part two: copy and comparisons of vectors, and of a vector with one value.
// ---------------------------------------------------------------------------
template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose2(Integral::DEBUG) {
  using S = MVectorDiagnoseSupport;
  const auto v = [](int32_t x) { return static_cast<TIntegral>(x); };
  const SysString& cname = TVector::CLASS_NAME;

  TVector val0;
  val0.assign(S::TEXT_0, S::DELIMITER);
  TVector val1;
  val1.setLength(5, true);
  val1.assign(val0);

  if (!val0.eq(val1)) return S::fail(cname, L"assign", __LINE__);
  if (!val0.eq(val1)) return S::fail(cname, L"eq", __LINE__);

  val0.assign(v(30));
  val1.assign(v(43));
  if (val0.gt(v(42))) return S::fail(cname, L"gt", __LINE__);
  if (val1.lt(v(42))) return S::fail(cname, L"lt", __LINE__);
  if (!val1.ge(v(43))) return S::fail(cname, L"ge", __LINE__);
  if (val1.le(v(42))) return S::fail(cname, L"le", __LINE__);
  if (val0.eq(val1) || !val1.eq(v(43))) return S::fail(cname, L"eq", __LINE__);
  if (!val0.ne(val1) || val1.ne(v(43))) return S::fail(cname, L"ne", __LINE__);
  return true;
}

// ---------------------------------------------------------------------------
// Part three: length and element access.
// ---------------------------------------------------------------------------
template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose3(Integral::DEBUG) {
  using S = MVectorDiagnoseSupport;
  const SysString& cname = TVector::CLASS_NAME;

  TVector val0;
  val0.setLength(5, true);
  if (val0.length() != 5) return S::fail(cname, L"length", __LINE__);
  val0.assign(static_cast<TIntegral>(1));
  if (!S::matches(val0(2), static_cast<TIntegral>(1))) {
    return S::fail(cname, L"operator()", __LINE__);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Part four: remainder and bitwise operations, integer types only.
// ---------------------------------------------------------------------------
template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose4(Integral::DEBUG level) {
  using S = MVectorDiagnoseSupport;
  const auto v = [](int32_t x) { return static_cast<TIntegral>(x); };
  const SysString& cname = TVector::CLASS_NAME;

  TVector val0;
  val0.assign(S::TEXT_0, S::DELIMITER);
  TVector val1;
  val1.assign(S::TEXT_1, S::DELIMITER);
  TVector val2;
  if constexpr (TVector::Traits::is_real) {
    return true;
  } else {
    // Each check fails only when no element holds the expected value.
    val1.assign(v(10));
    val0.mod(val1);
    if (val0.ne(v(3))) return S::fail(cname, L"mod", __LINE__);
    val0.assign(v(43));
    val0.mod(v(2));
    if (val0.ne(v(1))) return S::fail(cname, L"mod", __LINE__);

    S::say(level, Integral::DETAILED, L"testing bitwise operations:\n");
    val0.setLength(10, true);
    val1.setLength(10, true);
    val2.setLength(10, true);

    // val0 and val1 all `x`, val2 all `y`.
    const auto set = [&](int32_t x, int32_t y) {
      val0.assign(v(x));
      val1.assign(v(x));
      val2.assign(v(y));
    };
    // Each operation with a vector into val0, with a value into val1.
    set(6, 2);
    val0.band(val2);
    val1.band(v(2));
    if (val0.ne(v(2)) || val1.ne(v(2))) return S::fail(cname, L"band", __LINE__);
    set(6, 2);
    val0.bor(val2);
    val1.bor(v(2));
    if (val0.ne(v(6)) || val1.ne(v(6))) return S::fail(cname, L"bor", __LINE__);
    set(6, 2);
    val0.bxor(val2);
    val1.bxor(v(2));
    if (val0.ne(v(4)) || val1.ne(v(4))) return S::fail(cname, L"bxor", __LINE__);

    // Shifts of val2 into val0, and of val1 in place.
    set(6, 6);
    val0.brs(val2, v(2));
    val1.brs(v(2));
    if (val0.ne(v(1)) || val1.ne(v(1))) {
      val0.debug(L"val0");
      val1.debug(L"val1");
      return S::fail(cname, L"brs", __LINE__);
    }
    set(6, 6);
    val0.bls(val2, v(2));
    val1.bls(v(2));
    if (val0.ne(v(24)) || val1.ne(v(24))) return S::fail(cname, L"bls", __LINE__);

    val0.assign(v(6));
    val0.bcmpl();
    val0.band(v(255));
    if (val0.ne(v(249))) return S::fail(cname, L"bcmpl", __LINE__);
    return true;
  }
}

// ---------------------------------------------------------------------------
// Part five: add, sub, mult and div with a vector and with a value.
// ---------------------------------------------------------------------------
template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose5(Integral::DEBUG) {
  using S = MVectorDiagnoseSupport;
  const auto v = [](int32_t x) { return static_cast<TIntegral>(x); };
  const SysString& cname = TVector::CLASS_NAME;
  const auto all = [](const TVector& vector, TIntegral x) {
    return vector.almostEqual(x, S::PERCENT, S::BOUND);
  };

  TVector val0;
  val0.assign(S::TEXT_0, S::DELIMITER);
  TVector val1;
  val1.assign(S::TEXT_1, S::DELIMITER);

  val1.assign(v(40));
  val0.add(val1, v(1));
  val0.add(v(2));
  if (!all(val0, v(43))) return S::fail(cname, L"add", __LINE__);
  val1.assign(v(10));
  val0.add(val1);
  val0.add(v(7));
  if (!all(val0, v(60))) return S::fail(cname, L"add", __LINE__);
  val1.assign(v(10));
  val0.sub(val1);
  val0.sub(v(7));
  if (!all(val0, v(43))) return S::fail(cname, L"sub", __LINE__);
  val1.assign(v(2));
  val0.mult(val1);
  val0.mult(v(2));
  if (!all(val0, v(172))) return S::fail(cname, L"mult", __LINE__);
  val1.assign(v(2));
  val0.div(val1);
  val0.div(v(2));
  if (!all(val0, v(43))) return S::fail(cname, L"div", __LINE__);
  return true;
}

// ---------------------------------------------------------------------------
// Part six: logarithms and exponentials, root and square, inverse, power,
// factorial and ramps; sorting both ways; rounding and trigonometry (Float
// and Double); statistics.
// ---------------------------------------------------------------------------
template <typename TVector, typename TScalar, typename TIntegral>
class MVectorDiagnoseSix {
 public:
  using S = MVectorDiagnoseSupport;

  static constexpr int32_t FIXTURE_LENGTH = 5;
  static constexpr int32_t RAMP_LENGTH = 25;
  static constexpr int32_t SORT_LENGTH = 1000;
  static constexpr int32_t REAL_LENGTH = 10;
  // log 55 and log1p 54; 1 / 27 is computed.
  static constexpr double LOG_55 = 4.00733318523;
  static constexpr double EXPONENT = 3.0;
  static constexpr double PI_6 = 0.5235987755982988;
  static constexpr double PI_3 = 1.0471975511965976;
  static constexpr double PI_4 = 0.7853981633974483;
  // Added to three roots, so that Float and Double compare more than the
  // whole part; it converts to 0 for the integer types.
  static constexpr double OFFSET = 0.4;
  static constexpr double RMS = 6.144562647;
  static constexpr double STDEV = 6.056854249492381;
  static constexpr double NORM = 15.028738838327794;

  static constexpr const wchar_t* RAMP_TEXT =
      L"5,7,9,11,13,15,17,19,21,23,25,27,29,31,33,35,37,39,41,43,45,47,49,51,53";
  static constexpr const wchar_t* STATS_TEXT_0 = L"-1, 3, 5, 7, -9";
  static constexpr const wchar_t* STATS_TEXT_1 = L"1, 2, 3, 4, 5";
  static constexpr const wchar_t* SORT_TITLE = L"testing sort:\n";
  static constexpr const wchar_t* REAL_TITLE = L"testing floating point methods:\n";

  explicit MVectorDiagnoseSix(Integral::DEBUG level) : level_d(level) {
    val0.assign(S::TEXT_0, S::DELIMITER);
    val1.assign(S::TEXT_1, S::DELIMITER);
    val2.setLength(FIXTURE_LENGTH, true);
  }

  bool run() { return maths() && sorts() && reals() && statistics(); }

  // Each function of val0 into val1, then mostly its inverse in place.
  bool maths() {
    val0.assign(v(55));
    val1.log(val0);
    if (!near(val1, v(LOG_55))) return fail(L"log", __LINE__, {{&val1, L"log"}});
    val1.exp();
    if (!near(val0, val1)) {
      return fail(L"exp", __LINE__, {{&val1, L"val1 exp"}, {&val0, L"val0 exp"}});
    }
    val0.assign(v(54));
    val1.log1p(val0);
    if (!near(val1, v(LOG_55))) return fail(L"log1p", __LINE__, {{&val1, L"log1p"}});
    val0.assign(v(64));
    val1.log2(val0);
    if (!near(val1, v(6))) return fail(L"log2", __LINE__, {{&val1, L"log2"}});
    val1.exp2();
    if (!near(val0, val1)) return fail(L"exp2", __LINE__, {{&val1, L"exp2"}});
    val0.assign(v(100));
    val1.log10(val0);
    if (!near(val1, v(2))) return fail(L"log10", __LINE__, {{&val1, L"log10"}});
    val1.exp10();
    if (!near(val0, val1)) return fail(L"exp10", __LINE__, {{&val1, L"exp10 test"}});
    val0.assign(v(81));
    val1.sqrt(val0);
    if (!near(val1, v(9))) return fail(L"sqrt", __LINE__, {{&val1, L"sqrt(81)"}});
    val1.square();
    if (!near(val0, val1)) return fail(L"square", __LINE__, {{&val1, L"square(9)"}});

    // Both forms of the inverse.
    val0.assign(v(27));
    val1.inverse(val0);
    val0.inverse();
    if (!near(val1, v(1.0 / 27)) || !near(val0, v(1.0 / 27))) {
      return fail(L"inverse", __LINE__, {{&val1, L"inverse(27)"}, {&val0, L"inverse(27)"}});
    }
    val0.assign(v(5));
    val0.pow(val0, EXPONENT);
    if (!near(val0, v(125))) return fail(L"pow", __LINE__, {{&val0, L"sqrt(5^3)"}});
    val0.assign(v(5));
    val2.assign(v(120));
    val1.factorial(val0);
    if (!near(val1, val2)) return fail(L"factorial", __LINE__, {{&val1, L"5! = "}});

    // Both ramps give the 25 values of the list; the second its length too.
    val0.setLength(RAMP_LENGTH, true);
    val0.ramp(v(5), v(2));
    val1.assign(RAMP_TEXT, S::DELIMITER);
    if (!near(val1, val0)) return fail(L"ramp", __LINE__, {{&val0, L"ramp"}});
    val0.setLength(0, true);
    val0.ramp(v(5), v(2), v(53));
    if (!near(val1, val0)) return fail(L"ramp", __LINE__, {{&val0, L"ramp"}});
    return true;
  }

  // Two fills of val0 from the global generator, sorted up and then down.
  bool sorts() {
    S::say(level_d, Integral::DETAILED, SORT_TITLE);
    TVector sorted;
    for (Integral::ORDER order : {Integral::ASCENDING, Integral::DESCENDING}) {
      val0.setLength(SORT_LENGTH, true);
      val0.rand(Random::GLOBAL_UNIFORM);
      sorted.sort(val0, order);
      if (!inOrder(sorted, order)) return fail(L"sort", __LINE__, {{&sorted, L"sort"}});
      sorted.clear(Integral::RESET);
    }
    return true;
  }

  // Rounding and trigonometry, Float and Double only.
  bool reals() {
    if constexpr (!TVector::Traits::is_real) {
      return true;
    } else {
      S::say(level_d, Integral::DETAILED, REAL_TITLE);
      for (TVector* x : {&val0, &val1, &val2, &val3}) x->setLength(REAL_LENGTH, true);

      // val0 and val1 rounded in place, against val2 and val3.
      const struct {
        double in0, in1;
        bool (*method)(TVector&);
        double out0, out1;
        const wchar_t* name;
        int32_t line;
      } roundings[] = {
          {2.4, 2.6, [](TVector& x) { return x.round(); }, 2.0, 3.0, L"round", __LINE__},
          {2.4, -20.3, [](TVector& x) { return x.floor(); }, 2.0, -21.0, L"floor", __LINE__},
          {2.4, -20.3, [](TVector& x) { return x.ceil(); }, 3.0, -20.0, L"ceil", __LINE__},
          {2.4, -20.3, [](TVector& x) { return x.rfloor(); }, -0.4, -0.7, L"rfloor", __LINE__},
          {2.4, -20.3, [](TVector& x) { return x.rceil(); }, 0.6, 0.3, L"rceil", __LINE__},
          {2.4, -34.1, [](TVector& x) { return x.fraction(); }, 0.4, -0.1, L"fraction", __LINE__},
      };
      for (const auto& c : roundings) {
        val0.assign(v(c.in0));
        val1.assign(v(c.in1));
        val2.assign(v(c.out0));
        val3.assign(v(c.out1));
        c.method(val0);
        c.method(val1);
        if (!near(val0, val2) || !near(val1, val3)) return fail(c.name, c.line);
      }

      // val1 the function of the angle in val0, then back in place.
      const struct {
        double angle, value;
        bool (*function)(TVector&, const TVector&);
        bool (*inverse)(TVector&);
        const wchar_t* name;
        const wchar_t* inverse_name;
        int32_t line;
      } angles[] = {
          {PI_6, 0.5, [](TVector& x, const TVector& a) { return x.sin(a); },
           [](TVector& x) { return x.asin(); }, L"sin", L"asin", __LINE__},
          {PI_3, 0.5, [](TVector& x, const TVector& a) { return x.cos(a); },
           [](TVector& x) { return x.acos(); }, L"cos", L"acos", __LINE__},
          {PI_4, 1.0, [](TVector& x, const TVector& a) { return x.tan(a); },
           [](TVector& x) { return x.atan(); }, L"tan", L"atan", __LINE__},
      };
      for (const auto& c : angles) {
        val0.assign(v(c.angle));
        val2.assign(v(c.value));
        c.function(val1, val0);
        if (!near(val1, val2)) return fail(c.name, c.line);
        c.inverse(val1);
        if (!near(val0, val1)) return fail(c.inverse_name, c.line);
      }
      return true;
    }
  }

  // Sums and means of a fixture whose negative entries wrap in the unsigned
  // types: every result is that of the signed fixture.
  bool statistics() {
    val0.assign(STATS_TEXT_0, S::DELIMITER);
    TScalar result;
    result = val0.sum();
    if (!result.almostEqual(v(5))) return fail(L"sum", __LINE__);
    result = val0.sumSquare();
    if (!result.almostEqual(v(165))) return fail(L"sumSquare", __LINE__);
    result = val0.mean();
    if (!result.almostEqual(v(1))) return fail(L"mean", __LINE__);
    result.add(val0.rms(), v(OFFSET));
    if (!result.almostEqual(v(RMS))) {
      val0.debug(L"val0");
      result.debug(L"rms");
      return fail(L"rms", __LINE__);
    }
    result = val0.var();
    if (!result.almostEqual(v(32))) return fail(L"var", __LINE__);
    result.add(val0.stdev(), v(OFFSET));
    if (!result.almostEqual(v(STDEV))) {
      val0.debug(L"val0");
      result.debug(L"stdev");
      return fail(L"stdev", __LINE__);
    }
    result = val0.dotProduct(val0);
    if (!result.almostEqual(v(165))) return fail(L"dotProduct ", __LINE__);
    val1.assign(STATS_TEXT_1, S::DELIMITER);
    result = val0.normSquare(val1);
    if (!result.almostEqual(v(214))) {
      result.debug(L"normSquare");
      return fail(L"normSquare ", __LINE__);
    }
    result.add(val0.norm(val1), v(OFFSET));
    if (!result.almostEqual(v(NORM))) {
      result.debug(L"norm");
      return fail(L"norm", __LINE__);
    }
    if (val0.numNotEqual(v(3)) != 4) return fail(L"numNotEqual", __LINE__);
    if (val0.numEqual(v(3)) != 1) return fail(L"numEqual", __LINE__);
    return true;
  }

 private:
  struct Dump {
    const TVector* vector;
    const wchar_t* label;
  };

  // A constant in the element type: the nearest real, or truncated.
  static TIntegral v(double x) { return MVectorMethods::convert<TIntegral, double>(x); }

  static bool near(const TVector& x, TIntegral value) {
    return x.almostEqual(value, S::PERCENT, S::BOUND);
  }
  static bool near(const TVector& x, const TVector& y) {
    return x.almostEqual(y, S::PERCENT, S::BOUND);
  }

  // Whether the first SORT_LENGTH elements run in `order` (equal neighbours
  // allowed); a shorter vector does not.
  static bool inOrder(const TVector& x, Integral::ORDER order) {
    if (x.length() < SORT_LENGTH) return false;
    for (int32_t i = 1; i < SORT_LENGTH; i++) {
      const TIntegral before = x(i - 1);
      const TIntegral after = x(i);
      if (order == Integral::ASCENDING ? before > after : before < after) return false;
    }
    return true;
  }

  // The dumps of a failed check, then its report.
  static bool fail(const wchar_t* method, int32_t line, std::initializer_list<Dump> dumps = {}) {
    for (const Dump& dump : dumps) dump.vector->debug(TVector::CLASS_NAME, dump.label);
    return S::fail(TVector::CLASS_NAME, method, line);
  }

  const Integral::DEBUG level_d;
  TVector val0;
  TVector val1;
  TVector val2;
  TVector val3;
};

template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose6(Integral::DEBUG level) {
  return MVectorDiagnoseSix<TVector, TScalar, TIntegral>(level).run();
}

// ---------------------------------------------------------------------------
// Part seven: sign, magnitude and negation; extremes with their positions;
// limits and clipping; random fills.
// ---------------------------------------------------------------------------

// The fixtures and expected values of part seven. The signed table holds
// negative numbers, so only the signed element types read it; the unsigned
// types take the other one.
class MVectorDiagnoseSeven {
 public:
  enum class Unary { ABS, SIGN, NEG };
  // val2 from `op` of val0 (or of val1 with `second`), every element
  // `expected`.
  struct UnaryCheck {
    Unary op;
    bool second;
    int32_t expected;
    const wchar_t* method;
  };
  struct Extreme {
    int32_t value;
    int32_t position;
  };
  // The expected val2 of a limiting check and the label of its dump.
  struct Limited {
    const wchar_t* expected;
    const wchar_t* label;
  };
  struct Branch {
    const wchar_t* unary_title;
    int32_t fill0;
    int32_t fill1;
    UnaryCheck unary[6];
    int32_t unary_count;
    const wchar_t* extremes_title;
    const wchar_t* fixture;
    Extreme min;
    Extreme min_mag;
    Extreme max;
    Extreme max_mag;
    const wchar_t* limits_title;
    int32_t replacement;  // of limitMag
    Limited limit;
    Limited limit_min;
    Limited limit_max;
    Limited limit_mag;
    Limited center_clip;
  };

  static constexpr const wchar_t* UNSIGNED_TITLE = L"testing DSP methods (unsigned):\n";
  static constexpr const wchar_t* RAND_TITLE = L"testing rand methods:\n";
  static constexpr const wchar_t* LIMIT_LABEL = L"limit";
  static constexpr const wchar_t* LIMIT_MIN_LABEL = L"limitMin";
  static constexpr const wchar_t* LIMIT_MAX_LABEL = L"limitMax";
  static constexpr const wchar_t* CENTER_CLIP_LABEL = L"centerclip";

  static constexpr Branch SIGNED = {
      L"testing signed mathematical methods:\n",
      -44,
      200,
      {{Unary::ABS, false, 44, L"abs"},
       {Unary::ABS, true, 200, L"abs"},
       {Unary::SIGN, false, -1, L"sign"},
       {Unary::SIGN, true, 1, L"sign"},
       {Unary::NEG, false, 44, L"neg"},
       {Unary::NEG, true, -200, L"neg"}},
      6,
      L"testing mins and maxes (signed):\n",
      L"-1, 3, 5, 7, -9",
      {-9, 4},
      {1, 0},
      {7, 3},
      {9, 4},
      L"testing DSP methods (signed):\n",
      -1,
      {L"1, 3, 5, 7, 1", LIMIT_LABEL},
      {L"3, 3, 5, 7, 3", LIMIT_MIN_LABEL},
      {L"-1, 3, 5, 5, -9", LIMIT_MAX_LABEL},
      {L"-1, 3, -1, -1, -1", L"limitMag"},
      {L"-1, 0, 8, 8, -9", CENTER_CLIP_LABEL},
  };
  static constexpr Branch UNSIGNED = {
      UNSIGNED_TITLE,
      44,
      200,
      {{Unary::ABS, false, 44, L"abs"},
       {Unary::ABS, true, 200, L"abs"},
       {Unary::SIGN, false, 1, L"sign"},
       {Unary::SIGN, true, 1, L"sign"}},
      4,
      L"testing mins and maxes (unsigned):\n",
      L"1, 3, 5, 7, 27",
      {1, 0},
      {1, 0},
      {27, 4},
      {27, 4},
      UNSIGNED_TITLE,
      200,
      {L"1, 3, 5, 7, 7", LIMIT_LABEL},
      {L"3, 3, 5, 7, 27", LIMIT_MIN_LABEL},
      {L"1, 3, 5, 5, 5", LIMIT_MAX_LABEL},
      {L"1, 3, 200, 200, 200", L"limitmag"},
      {L"0, 0, 8, 8, 27", CENTER_CLIP_LABEL},
  };

  MVectorDiagnoseSeven() = delete;
};

template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose7(Integral::DEBUG level) {
  using S = MVectorDiagnoseSupport;
  using D = MVectorDiagnoseSeven;
  const auto v = [](int32_t x) { return static_cast<TIntegral>(x); };
  const SysString& cname = TVector::CLASS_NAME;
  const D::Branch& branch = TVector::Traits::is_unsigned ? D::UNSIGNED : D::SIGNED;

  // val0 and val1 only take their length from these.
  TVector val0;
  val0.assign(S::TEXT_0, S::DELIMITER);
  TVector val1;
  val1.assign(S::TEXT_1, S::DELIMITER);
  TVector val2;
  int32_t position = 0;

  S::say(level, Integral::DETAILED, branch.unary_title);
  val0.assign(v(branch.fill0));
  val1.assign(v(branch.fill1));
  for (int32_t i = 0; i < branch.unary_count; i++) {
    const D::UnaryCheck& check = branch.unary[i];
    const TVector& source = check.second ? val1 : val0;
    switch (check.op) {
      case D::Unary::ABS:
        val2.abs(source);
        break;
      case D::Unary::SIGN:
        val2.sign(source);
        break;
      case D::Unary::NEG:
        val2.neg(source);
        break;
    }
    if (!val2.almostEqual(v(check.expected), S::PERCENT, S::BOUND)) {
      return S::fail(cname, check.method, __LINE__);
    }
  }

  // Each extreme sets the position itself.
  S::say(level, Integral::DETAILED, branch.extremes_title);
  val0.assign(branch.fixture, S::DELIMITER);
  const auto is = [&](TIntegral found, const D::Extreme& expected) {
    return found == v(expected.value) && position == expected.position;
  };
  if (!is(val0.min(position), branch.min)) return S::fail(cname, L"min", __LINE__);
  if (!is(val0.minMag(position), branch.min_mag)) return S::fail(cname, L"minMag", __LINE__);
  if (!is(val0.max(position), branch.max)) return S::fail(cname, L"max", __LINE__);
  if (!is(val0.maxMag(position), branch.max_mag)) return S::fail(cname, L"maxMag", __LINE__);

  // val1 becomes the expected vector of each limiting check.
  S::say(level, Integral::DETAILED, branch.limits_title);
  val2.setLength(val0.length(), true);
  const auto holds = [&](const D::Limited& expected, const wchar_t* method, int32_t line) {
    val1.assign(expected.expected, S::DELIMITER);
    if (val2.eq(val1)) return true;
    val2.debug(expected.label);
    return S::fail(cname, method, line);
  };
  val2.limit(v(1), v(7), val0);
  if (!holds(branch.limit, L"limit", __LINE__)) return false;
  val2.limitMin(v(3), val0);
  if (!holds(branch.limit_min, L"limitMin", __LINE__)) return false;
  val2.limitMax(v(5), val0);
  if (!holds(branch.limit_max, L"limitMax", __LINE__)) return false;
  val2.limitMag(v(5), v(branch.replacement), val0);
  if (!holds(branch.limit_mag, L"limitMag", __LINE__)) return false;
  val2.centerClip(v(0), v(8), val0);
  if (!holds(branch.center_clip, L"centerClip", __LINE__)) return false;

  // Draws over the whole range, then between 3 and 20: at least one element
  // must lie at or above 3 and one at or below 20.
  S::say(level, Integral::DETAILED, D::RAND_TITLE);
  val0.rand(Random::GLOBAL_UNIFORM);
  val0.rand(v(3), v(20), Random::GLOBAL_UNIFORM);
  if (val0.lt(v(3)) || val0.gt(v(20))) return S::fail(cname, L"rand", __LINE__);
  val0.grand(v(10), v(2), Random::GLOBAL_GAUSSIAN);
  return true;
}

// ---------------------------------------------------------------------------
// Part eight: moving, shifting, appending, deleting and setting ranges;
// search; reordering by a given index and by a sorting index.
// ---------------------------------------------------------------------------

// The fixtures and expected values of part eight, the same for every
// element type; every comparison is exact.
class MVectorDiagnoseEight {
 public:
  struct Move {
    int32_t count;
    int32_t source_offset;
    int32_t offset;
    const wchar_t* expected;
  };
  // Also the rows of setRange, which sets `count` elements to 7.
  struct Range {
    int32_t offset;
    int32_t count;
    const wchar_t* expected;
  };
  struct Search {
    bool first;
    int32_t value;
    int32_t start;
    int32_t position;
  };

  static constexpr int32_t LENGTH = 5;
  static constexpr int32_t RANDOM_LENGTH = 1000;
  static constexpr int32_t SET_VALUE = 7;
  static constexpr const wchar_t* FORTIES = L"40, 41, 42, 43, 44";
  static constexpr Move MOVES[] = {{4, 1, 1, L"0, 41, 42, 43, 44"},
                                   {2, 1, 0, L"41, 42, 42, 43, 44"}};
  static constexpr const wchar_t* SHIFTED = L"43, 43, 0, 0, 0";
  static constexpr const wchar_t* SHIFTED_RIGHT = L"0, 0, 43, 43, 0";
  static constexpr const wchar_t* SHIFTED_LEFT = L"0, 43, 43, 0, 0";
  static constexpr const wchar_t* CONCATENATED = L"0, 0, 40, 41, 42";
  static constexpr const wchar_t* TEN = L"0, 1, 2, 3, 4, 5, 6, 7, 8, 9";
  static constexpr Range DELETES[] = {
      {0, 3, L"3, 4, 5, 6, 7, 8, 9"}, {2, 3, L"0, 1, 5, 6, 7, 8, 9"}, {6, 4, L"0, 1, 2, 3, 4, 5"}};
  static constexpr const wchar_t* SIX = L"0, 1, 2, 3, 4, 5";
  static constexpr Range SETS[] = {
      {0, 3, L"7, 7, 7, 3, 4, 5"}, {2, 3, L"0, 1, 7, 7, 7, 5"}, {5, 1, L"0, 1, 2, 3, 4, 7"}};
  static constexpr const wchar_t* SEARCHED = L"2, 3, 20, 3, 15, 32, 6, 2, 3, 2, 7";
  static constexpr Search SEARCHES[] = {{true, 3, -1, 1}, {true, 3, 2, 3},   {true, 3, 4, 8},
                                        {true, 3, 9, -1}, {false, 2, -1, 9}, {false, 2, 8, 7},
                                        {false, 2, 6, 0}};
  static constexpr const wchar_t* INDICES = L"1, 2, 4, 0, 3";
  static constexpr const wchar_t* REORDERED = L"3, 5, 9, 1, 7";
  static constexpr const wchar_t* REORDER_TITLE = L"testing reorder methods\n";
  static constexpr const wchar_t* INDEX_REORDER = L"index/reorder";

  MVectorDiagnoseEight() = delete;
};

// The steps of part eight over one working vector and a second one, which
// carry their values from each step to the next; every step gives false
// after a failed check's report.
template <typename TVector, typename TScalar, typename TIntegral>
class MVectorPartEight {
  using S = MVectorDiagnoseSupport;
  using D = MVectorDiagnoseEight;

 public:
  MVectorPartEight() : second_(D::LENGTH) {
    working_.assign(S::TEXT_0, S::DELIMITER);
    second_.assign(S::TEXT_1, S::DELIMITER);
    working_.setLength(D::LENGTH, true);
    working_.assign(v(0));
    second_.assign(D::FORTIES, S::DELIMITER);
  }

  bool run(Integral::DEBUG level) {
    return moves() && shifts() && concatenation() && deletions() && ranges() && searches() &&
           reordering(level);
  }

 private:
  static TIntegral v(int32_t x) { return static_cast<TIntegral>(x); }

  // Whether `vector` holds the values of `text`, which expected_ takes.
  bool holds(const TVector& vector, const wchar_t* text) {
    expected_.assign(text, S::DELIMITER);
    return vector.eq(expected_);
  }

  bool moves() {
    for (const D::Move& row : D::MOVES) {
      working_.move(second_, row.count, row.source_offset, row.offset);
      if (!holds(working_, row.expected)) {
        working_.debug(L"move ->");
        return S::fail(cname_, L"move", __LINE__);
      }
    }
    return true;
  }

  bool shifts() {
    working_.assign(D::SHIFTED, S::DELIMITER);
    working_.shift(2);
    if (!holds(working_, D::SHIFTED_RIGHT)) return S::fail(cname_, L"shift right", __LINE__);
    working_.shift(-1);
    if (!holds(working_, D::SHIFTED_LEFT)) return S::fail(cname_, L"shift left", __LINE__);
    return true;
  }

  bool concatenation() {
    working_.assign(2, v(0));
    second_.setLength(3, true);
    working_.concat(second_);
    if (!holds(working_, D::CONCATENATED)) return S::fail(cname_, L"concat", __LINE__);
    return true;
  }

  // In place, then into the second vector, which the working vector's ten
  // values replace whatever its length.
  bool deletions() {
    for (TVector* target : {&working_, &second_}) {
      for (const D::Range& row : D::DELETES) {
        working_.assign(D::TEN, S::DELIMITER);
        target->deleteRange(working_, row.offset, row.count);
        if (!holds(*target, row.expected)) return S::fail(cname_, L"deleteRange", __LINE__);
      }
    }
    return true;
  }

  bool ranges() {
    for (const D::Range& row : D::SETS) {
      working_.assign(D::SIX, S::DELIMITER);
      working_.setRange(row.offset, row.count, v(D::SET_VALUE));
      if (!holds(working_, row.expected)) {
        working_.debug(L"output vector");
        expected_.debug(L"result vector");
        return S::fail(cname_, L"setRange", __LINE__);
      }
    }
    return true;
  }

  bool searches() {
    second_.assign(D::SEARCHED, S::DELIMITER);
    for (const D::Search& row : D::SEARCHES) {
      const int32_t found = row.first ? second_.first(v(row.value), row.start)
                                      : second_.last(v(row.value), row.start);
      if (found != row.position) return S::fail(cname_, row.first ? L"first" : L"last", __LINE__);
    }
    return true;
  }

  // A fixed reordering, then the sorting index of random values, repeated
  // ones included: its order must be the sorted order.
  bool reordering(Integral::DEBUG level) {
    S::say(level, Integral::DETAILED, D::REORDER_TITLE);
    MVector<Long, int32_t> indices;
    indices.assign(D::INDICES, S::DELIMITER);
    working_.assign(S::TEXT_0, S::DELIMITER);
    working_.reorder(indices);
    second_.assign(D::REORDERED, S::DELIMITER);
    if (!working_.eq(second_)) return S::fail(cname_, L"reorder", __LINE__);

    working_.clear(Integral::RESET);
    indices.clear(Integral::RESET);
    indices.setLength(D::RANDOM_LENGTH, true);
    working_.setLength(D::RANDOM_LENGTH, true);
    TVector sorted;
    working_.rand(Random::GLOBAL_UNIFORM);
    sorted.assign(working_);
    sorted.sort(Integral::ASCENDING);
    working_.index(indices);
    working_.reorder(indices);
    if (!working_.eq(sorted)) {
      sorted.debug(D::INDEX_REORDER);
      return S::fail(cname_, D::INDEX_REORDER, __LINE__);
    }
    sorted.clear(Integral::RESET);
    working_.clear(Integral::RESET);
    return true;
  }

  const SysString& cname_ = TVector::CLASS_NAME;
  TVector working_;
  TVector second_;
  TVector expected_;
};

template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose8(Integral::DEBUG level) {
  return MVectorPartEight<TVector, TScalar, TIntegral>().run(level);
}

// ---------------------------------------------------------------------------
// The driver: the eight parts in order (part two twice), framed above NONE
// by the class line, the group titles and the pass line. mvec_02 holds its
// nine instances.
// ---------------------------------------------------------------------------
class MVectorDiagnoseDriver {
 public:
  static constexpr const wchar_t* DIAGNOSING = L"diagnosing class ";
  static constexpr const wchar_t* DIAGNOSING_END = L": ";
  static constexpr const wchar_t* REQUIRED = L"testing required public methods...\n";
  static constexpr const wchar_t* PASSED = L"diagnostics passed for class ";
  static constexpr const wchar_t* PASSED_END = L"\n";

  // A group title and the part that follows it.
  struct Group {
    const wchar_t* title;
    bool (*part)(Integral::DEBUG);
  };
  template <typename TVector, typename TScalar, typename TIntegral>
  static constexpr Group GROUPS[] = {
      {L"testing class-specific public methods: comparison methods...\n",
       MVectorMethods::diagnose2<TVector, TScalar, TIntegral>},
      {L"testing class-specific public methods: get/set methods...\n",
       MVectorMethods::diagnose3<TVector, TScalar, TIntegral>},
      {L"testing class-specific public methods: bitwise methods...\n",
       MVectorMethods::diagnose4<TVector, TScalar, TIntegral>},
      {L"testing class-specific public methods: basic mathematical methods...\n",
       MVectorMethods::diagnose5<TVector, TScalar, TIntegral>},
      {L"testing class-specific public methods: other mathematical methods...\n",
       MVectorMethods::diagnose6<TVector, TScalar, TIntegral>},
      {L"testing class-specific public methods: dsp methods...\n",
       MVectorMethods::diagnose7<TVector, TScalar, TIntegral>},
      {L"testing class-specific public methods: position and search methods...\n",
       MVectorMethods::diagnose8<TVector, TScalar, TIntegral>},
  };

  // The class line or the pass line: `start`, the class name, `end`.
  static void classLine(const wchar_t* start, const wchar_t* end) {
    SysString line(start);
    line.concat(MVectorMethods::name());
    line.concat(end);
    Console::put(line);
  }

  MVectorDiagnoseDriver() = delete;
};

// Every part runs whatever the one before returned; the result is true when
// all of them passed.
template <typename TVector, typename TScalar, typename TIntegral>
bool MVectorMethods::diagnose(Integral::DEBUG level) {
  using S = MVectorDiagnoseSupport;
  using D = MVectorDiagnoseDriver;
  const bool framed = level > Integral::NONE;

  if (framed) {
    D::classLine(D::DIAGNOSING, D::DIAGNOSING_END);
    Console::cons_d.increaseIndention();
    Console::put(D::REQUIRED);
    Console::cons_d.increaseIndention();
  }
  bool passed = diagnose1<TVector, TScalar, TIntegral>(level);
  passed = diagnose2<TVector, TScalar, TIntegral>(level) && passed;
  for (const auto& group : D::GROUPS<TVector, TScalar, TIntegral>) {
    if (framed) S::title(group.title);
    passed = group.part(level) && passed;
  }
  if (framed) {
    Console::cons_d.decreaseIndention();
    Console::cons_d.decreaseIndention();
    D::classLine(D::PASSED, D::PASSED_END);
  }
  return passed;
}
