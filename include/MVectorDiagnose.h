// MVectorDiagnose: the parts of the vector self-test.
//
// Templates over the vector type under test, its element class and its
// primitive type, so any type with the members of MVector can be checked.
// Every operation under test is called as a member of the vector type, so a
// vector type that replaces one member is checked through its own version.
// A failed check writes the dumps of its row and reports error 25 under the
// class name "MVector" and the unit name "mvec_02"; the report is fatal, so
// the first failure ends the process.
#pragma once

#include <cstdint>

#include "Console.h"
#include "Error.h"
#include "MVector.h"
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
