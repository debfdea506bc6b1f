// MScalarDiagnose: the three parts of the scalar self-test.
//
// Templates over the scalar type under test and its element type, so any type
// with the members of MScalar can be checked: part 0 (operators and
// conversions), part 1 (sections chosen by element type) and part 2 (random
// values from the reseeded global generators). A failed check writes the
// dumps of its row and reports through Error::handle with the class name of
// MScalarMethods::name() and the unit name "MScalarDiagnose"; at a debug level
// above NONE every section writes its banner and indents the console by one
// level while it runs. The driver, MScalarMethods::diagnose, lives in mscl_02.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "Console.h"
#include "Error.h"
#include "Integral.h"
#include "MScalarMethods.h"
#include "Random.h"
#include "String.h"
#include "SysString.h"

// The texts and the shared steps of the self-test parts.
class MScalarDiagnoseSupport {
 public:
  // The unit name that every failure report from the self-test carries, beside the class name that
  // MScalarMethods::name() gives.
  static constexpr const char* UNIT_NAME = "MScalarDiagnose";
  static constexpr const wchar_t* BANNER_PREFIX = L"testing class-specific public methods: ";
  static constexpr const wchar_t* BANNER_SUFFIX = L"...\n";
  static constexpr const wchar_t* DIAGNOSING = L"diagnosing class ";
  static constexpr const wchar_t* DIAGNOSING_END = L": ";
  static constexpr const wchar_t* PASSED = L"diagnostics passed for class ";
  static constexpr const wchar_t* PASSED_END = L"\n";
  static constexpr const wchar_t* MEAN_TEXT = L"mean = ";
  static constexpr const wchar_t* COMP_MEAN_TEXT = L"; comp_mean = ";
  static constexpr const wchar_t* MIN_TEXT = L"min = ";
  static constexpr const wchar_t* MAX_TEXT = L"max = ";
  // The seed both global generators restart from in part 2.
  static constexpr int32_t SEED = 27;
  // The number of draws in each loop of part 2; the means are taken over it, so the expected means
  // set there hold only for this count together with SEED.
  static constexpr int32_t DRAWS = 1000;

  MScalarDiagnoseSupport() = delete;

  // Any level above NONE counts as verbose, so the banners and the indentation appear at every
  // debug level except NONE.
  static bool verbose(Integral::DEBUG level) { return level > Integral::NONE; }

  // The banner of a section and one more level of indentation.
  static void open(Integral::DEBUG level, const wchar_t* section) {
    // At NONE nothing is written and the indentation is left alone; close makes the same test, so
    // an open and a close called with the same level keep the console's indentation balanced.
    if (!verbose(level)) return;
    SysString banner(BANNER_PREFIX);
    banner.concat(section);
    banner.concat(BANNER_SUFFIX);
    Console::put(banner);
    Console::cons_d.increaseIndention();
  }
  static void close(Integral::DEBUG level) {
    if (verbose(level)) Console::cons_d.decreaseIndention();
  }

  // The fatal report of a failed check at `line`.
  static bool fail(const wchar_t* method, int32_t line, int32_t code = Error::ERR_DIAG) {
    // Every failure is reported as FATAL with the default extras; the caller passes on whatever
    // Error::handle returns.
    return Error::handle(MScalarMethods::name(), method, code, UNIT_NAME, line, Error::FATAL,
                         Error::DEF_EXTRAS);
  }

  // The same after the debug line of `dumped` with `message`.
  template <typename TScalar>
  static bool fail(const TScalar& dumped, const wchar_t* message, const wchar_t* method,
                   int32_t line, int32_t code = Error::ERR_DIAG) {
    // The dump is written first, so the value that failed appears on the console before the
    // report.
    dumped.debug(message);
    return fail(method, line, code);
  }

  // The console line `label` value, with a second label and value when given.
  static void putValues(const wchar_t* label, double value, const wchar_t* label2 = nullptr,
                        double value2 = 0) {
    // The label and its value are formatted with DEF_FMT_DOUBLE; with no second label, value2 is
    // ignored and only the first pair is written.
    SysString line(label);
    line.concat(value, SysString::DEF_FMT_DOUBLE);
    if (label2 != nullptr) {
      line.concat(label2);
      line.concat(value2, SysString::DEF_FMT_DOUBLE);
    }
    Console::put(line);
  }
};

// ---------------------------------------------------------------------------
// Part 0: operators and conversions.
// ---------------------------------------------------------------------------
template <typename TScalar, typename TIntegral>
bool MScalarMethods::diagnose0(Integral::DEBUG level) {
  using S = MScalarDiagnoseSupport;
  // Casts a literal to the element type, so one call can serve every element type; on the integer
  // types a fractional literal is cut toward zero, so v(1.0001) gives 1.
  const auto v = [](auto x) { return static_cast<TIntegral>(x); };
  const auto almost = [](const TScalar& s, TIntegral x) { return s.almostEqual(x); };

  S::open(level, L"operators");
  TScalar val0;
  TScalar val1;
  TScalar val2;

  // An exact check through the conversion operator, before the compound operators below are
  // checked with almostEqual.
  val0.assign(v(3));
  if (static_cast<TIntegral>(val0) != v(3)) return S::fail(L"assign", __LINE__);

  val0.clear();
  if (static_cast<TIntegral>(val0) != TScalar::DEF_VALUE)
    return S::fail(val0, L"val0", L"clear", __LINE__);

  // Each compound step works on the result of the one before: 40 + 7 = 47, minus 7 = 40, times 2 =
  // 80, divided by 10 = 8, and 8 % 10 = 8. A wrong result in one step therefore also throws off
  // the checks after it.
  val0.assign(v(40));
  val0 += v(7);
  if (!almost(val0, v(47))) return S::fail(L"operator+=", __LINE__);
  val0 -= v(7);
  if (!almost(val0, v(40))) return S::fail(L"operator-=", __LINE__);
  val0 *= v(2);
  if (!almost(val0, v(80))) return S::fail(L"operator*=", __LINE__);
  val0 /= v(10);
  if (!almost(val0, v(8))) return S::fail(val0, L"val0", L"operator/=", __LINE__);
  val0 %= v(10);
  if (!almost(val0, v(8))) return S::fail(L"operator%=", __LINE__);

  // The postfix form hands 3 to val1 and leaves 4 in val0; the prefix form then raises val0 to 5
  // and hands that value on, so the expected values are 5, 3 and 5.
  val0.assign(v(3));
  val1.assign(val0++);
  val2.assign(++val0);
  if (!almost(val0, v(5)) || !almost(val1, v(3)) || !almost(val2, v(5))) {
    return S::fail(L"operator++", __LINE__);
  }
  // By the same steps, postfix hands 3 to val1 and leaves 2, then prefix gives 1 to both val0 and
  // val2; this leaves val0 at 1 for the text check below.
  val0.assign(v(3));
  val1.assign(val0--);
  val2.assign(--val0);
  if (!almost(val0, v(1)) || !almost(val1, v(3)) || !almost(val2, v(1))) {
    return S::fail(L"operator--", __LINE__);
  }

  S::close(level);
  S::open(level, L"conversions");

  // 43 of each primitive type through the assign template.
  const auto converts = [](auto x) {
    TScalar s;
    s.assign(x);
    return static_cast<TIntegral>(s) == static_cast<TIntegral>(43);
  };
  // 43 fits every one of these types, uint8_t and int16_t included, so each conversion must give
  // exactly 43 with no rounding or wrap.
  if (!converts(static_cast<uint8_t>(43))) return S::fail(L"assign(byte)", __LINE__);
  if (!converts(static_cast<int32_t>(43))) return S::fail(L"assign(long)", __LINE__);
  if (!converts(static_cast<int64_t>(43))) return S::fail(L"assign(llong)", __LINE__);
  if (!converts(static_cast<int16_t>(43))) return S::fail(L"assign(short)", __LINE__);
  if (!converts(static_cast<uint32_t>(43))) return S::fail(L"assign(ulong)", __LINE__);
  if (!converts(static_cast<uint64_t>(43))) return S::fail(L"assign(ullong)", __LINE__);
  if (!converts(static_cast<uint16_t>(43))) return S::fail(L"assign(ushort)", __LINE__);
  if (!converts(43.0)) return S::fail(L"assign(double)", __LINE__);
  if (!converts(43.0f)) return S::fail(L"assign(float)", __LINE__);

  // val0 holds 1: out as text and back.
  String text;
  // get writes the value as text and assign(String) parses it back; the comparison uses
  // almostEqual, so a float that loses a little precision in the text still passes.
  val0.get(text);
  val1.assign(text);
  if (!almost(val0, static_cast<TIntegral>(val1))) return S::fail(L"<String::get>", __LINE__);

  // Only on the floating types: there 1.0001 and 1.0002 must count as almost equal, while 1 and 2
  // must not.
  if constexpr (std::is_floating_point_v<TIntegral>) {
    TScalar near;
    near.assign(v(1.0001));
    if (!near.almostEqual(v(1.0002))) return S::fail(L"almostEqual", __LINE__);
    near.assign(v(1));
    if (near.almostEqual(v(2))) return S::fail(L"almostEqual", __LINE__);
  }

  S::close(level);
  return true;
}

// ---------------------------------------------------------------------------
// Part 1: bitwise, rounding, trigonometric, mathematical and signal-processing
// members, by element type.
// ---------------------------------------------------------------------------

// The sections of part 1, one step each; every step opens and closes its
// section and gives false after a failed check's report.
template <typename TScalar, typename TIntegral>
struct MScalarPartOne {
  using S = MScalarDiagnoseSupport;
  // The same cast as in part 0, so the expected values in the tables below become element-type
  // values.
  static TIntegral v(auto x) { return static_cast<TIntegral>(x); }
  // Exact on the integer types, almost on float and double.
  static bool same(const TScalar& s, TIntegral x) { return s.almostEqual(x); }
  // The bit operations are checked for exact equality, with no tolerance.
  static bool exact(const TScalar& s, TIntegral x) { return static_cast<TIntegral>(s) == x; }

  static bool integerOperations(Integral::DEBUG level) {
    TScalar val0;
    S::open(level, L"integer-specific operations");
    // 12 is 1100 and 10 is 1010, so AND gives 1000 (8), OR gives 1110 (14) and XOR gives 0110 (6);
    // 12 >> 2 is 3 and 3 << 2 is 12. On unsigned types v(-7) converts to the same bit pattern that
    // the complement of 6 has.
    val0.band(v(12), v(10));
    if (!exact(val0, v(8))) return S::fail(L"band", __LINE__);
    val0.bor(v(12), v(10));
    if (!exact(val0, v(14))) return S::fail(L"bor", __LINE__);
    val0.bxor(v(12), v(10));
    if (!exact(val0, v(6))) return S::fail(L"bxor", __LINE__);
    val0.brs(v(12), v(2));
    if (!exact(val0, v(3))) return S::fail(L"brs", __LINE__);
    val0.bls(v(3), v(2));
    if (!exact(val0, v(12))) return S::fail(L"bls", __LINE__);
    val0.bcmpl(v(6));
    if (!exact(val0, v(-7))) return S::fail(L"bcmpl", __LINE__);
    S::close(level);
    return true;
  }

  static bool rounding(Integral::DEBUG level) {
    TScalar val0;
    TScalar val1;
    S::open(level, L"float-specific operations");
    // The lambdas in the table capture nothing, so they convert to this plain function pointer;
    // each row then calls one member on two inputs.
    struct Row {
      TIntegral (*member)(TScalar&, TIntegral);
      double in0, in1, out0, out1;
      const wchar_t* method;
    };
    // The rows expect rfloor to give floor(x) minus x, as 2 - 2.4 = -0.4 and -21 - (-20.3) = -0.7,
    // and rceil to give ceil(x) minus x, as 3 - 2.4 = 0.6 and -20 - (-20.3) = 0.3.
    const Row rows[] = {
        {[](TScalar& s, TIntegral x) { return s.round(x); }, 2.4, 2.6, 2, 3, L"round"},
        {[](TScalar& s, TIntegral x) { return s.floor(x); }, 2.4, -20.3, 2, -21, L"floor"},
        {[](TScalar& s, TIntegral x) { return s.ceil(x); }, 2.4, -20.3, 3, -20, L"ceil"},
        {[](TScalar& s, TIntegral x) { return s.rfloor(x); }, 2.4, -20.3, -0.4, -0.7, L"rfloor"},
        {[](TScalar& s, TIntegral x) { return s.rceil(x); }, 2.4, -20.3, 0.6, 0.3, L"rceil"},
        {[](TScalar& s, TIntegral x) { return s.fraction(x); }, 2.4, -34.1, 0.4, -0.1, L"fraction"},
    };
    for (const Row& row : rows) {
      // The value the member returns is ignored; only the value it stores in val0 and val1 is
      // checked.
      row.member(val0, v(row.in0));
      row.member(val1, v(row.in1));
      if (!same(val0, v(row.out0)) || !same(val1, v(row.out1))) {
        return S::fail(row.method, __LINE__);
      }
    }
    S::close(level);
    return true;
  }

  static bool trigonometry(Integral::DEBUG level) {
    TScalar val0;
    TScalar val1;
    S::open(level, L"trig functions");
    // The angle whose sine the check expects to be 0.5; asin is then applied to val1 in place and
    // must return val0.
    val0.assign(v(0.5235987755982988));
    val1.sin(val0);
    if (!same(val1, v(0.5))) return S::fail(L"sin", __LINE__);
    val1.asin(val1);
    if (!same(val0, val1)) return S::fail(L"asin", __LINE__);
    // The same round trip through cos and acos, with a cosine of 0.5 expected.
    val0.assign(v(1.0471975511965976));
    val1.cos(val0);
    if (!same(val1, v(0.5))) return S::fail(L"cos", __LINE__);
    val1.acos(val1);
    if (!same(val0, val1)) return S::fail(L"acos", __LINE__);
    // The same round trip through tan and atan, with a tangent of 1 expected.
    val0.assign(v(0.7853981633974483));
    val1.tan(val0);
    if (!same(val1, v(1))) return S::fail(L"tan", __LINE__);
    val1.atan(val1);
    if (!same(val0, val1)) return S::fail(L"atan", __LINE__);
    S::close(level);
    return true;
  }

  static bool mathematics(Integral::DEBUG level) {
    constexpr bool is_real = std::is_floating_point_v<TIntegral>;
    TScalar val0;
    TScalar val1;
    S::open(level, L"mathematical functions");
    // The reciprocal of 1 is 1 on every element type; this check alone reports ERR_ARG rather than
    // ERR_DIAG.
    val0.assign(v(1));
    val1.inverse(val0);
    if (!same(val1, v(1))) return S::fail(L"inverse", __LINE__, Error::ERR_ARG);
    if constexpr (is_real) {
      // Only on the floating types, where 1/216 is a fraction; on an integer type v(0.0046296)
      // would be cut to 0.
      val0.inverse(v(216));
      if (!same(val0, v(0.0046296))) return S::fail(val0, L"1/216", L"inverse", __LINE__);
    }
    // The natural log of 55, followed by exp on val1 in place, which must give back val0.
    val0.assign(v(55));
    val1.log(val0);
    if (!same(val1, v(4.00733318523))) return S::fail(val1, L"log", L"log", __LINE__);
    val1.exp(val1);
    if (!same(val0, val1)) {
      val1.debug(L"val1 exp");
      val0.debug(L"val0 exp");
      return S::fail(L"exp", __LINE__);
    }
    val0.assign(v(54));
    // log1p(54) is log(1 + 54), so it expects the same value as log(55) above.
    val1.log1p(val0);
    if (!same(val1, v(4.00733318523))) return S::fail(val1, L"log1p", L"log1p", __LINE__);
    // log2(64) is 6, and exp2 must give back 64.
    val0.assign(v(64));
    val1.log2(val0);
    if (!same(val1, v(6))) return S::fail(val1, L"log2", L"log2", __LINE__);
    val1.exp2(val1);
    if (!same(val0, val1)) return S::fail(val1, L"exp2", L"exp2", __LINE__);
    // log10(100) is 2, and exp10 must give back 100.
    val0.assign(v(100));
    val1.log10(val0);
    if (!same(val1, v(2))) return S::fail(val1, L"log10", L"log10", __LINE__);
    val1.exp10(val1);
    if (!same(val0, val1)) return S::fail(val1, L"exp10 test", L"exp10", __LINE__);
    // min must write 33 into val1 and leave its argument val0 at 43; max must write 52 into val0
    // and leave val1 at 43.
    val0.assign(v(43));
    val1.min(val0, v(33));
    if (!same(val0, v(43)) || !same(val1, v(33))) return S::fail(L"min", __LINE__);
    val1.assign(v(43));
    val0.max(v(52), val1);
    if (!same(val0, v(52)) || !same(val1, v(43))) return S::fail(L"max", __LINE__);
    // 5! = 120, sqrt(81) = 9 and 9 squared is 81.
    val0.factorial(v(5));
    if (!same(val0, v(120))) return S::fail(val0, L"5!", L"factorial", __LINE__);
    val0.sqrt(v(81));
    if (!same(val0, v(9))) return S::fail(val0, L"sqrt(81)", L"sqrt", __LINE__);
    val1.assign(v(9));
    val0.square(val1);
    if (!same(val0, v(81))) return S::fail(val0, L"square(9)", L"square", __LINE__);
    val0.assign(v(5));
    // val0 is both the target and the base here, so pow must read the base before it stores 5^3 =
    // 125.
    val0.pow(val0, v(3));
    if (!same(val0, v(125))) return S::fail(val0, L"pow(5^3)", L"pow", __LINE__);
    if constexpr (is_real) {
      val0.assign(v(216));
      // A cube root, 216^(1/3) = 6, checked only on the floating types, since v(1.0 / 3.0) is 0 on
      // an integer type.
      val0.pow(val0, v(1.0 / 3.0));
      if (!same(val0, v(6))) return S::fail(val0, L"sqrt(216^1/3)", L"pow", __LINE__);
    }
    S::close(level);
    return true;
  }

  // The limiters, and on the signed types abs, sign and neg.
  static bool signalProcessing(Integral::DEBUG level) {
    TScalar val0;
    // The limiters: three inputs into r1, r2 and r3, each row one check.
    TScalar r1;
    TScalar r2;
    TScalar r3;
    // Runs one limiter with the same pair of parameters on three inputs, storing into r1, r2 and
    // r3, and passes only when all three results match.
    const auto limits = [&](auto limiter, TIntegral p, TIntegral q, TIntegral in1, TIntegral in2,
                            TIntegral in3, TIntegral out1, TIntegral out2, TIntegral out3) {
      limiter(r1, p, q, in1);
      limiter(r2, p, q, in2);
      limiter(r3, p, q, in3);
      return same(r1, out1) && same(r2, out2) && same(r3, out3);
    };
    // These adapters give limit, limitMag and centerClip one shared signature, so limits can take
    // any of them.
    const auto limit = [](TScalar& s, TIntegral p, TIntegral q, TIntegral in) {
      return s.limit(p, q, in);
    };
    const auto limitMag = [](TScalar& s, TIntegral p, TIntegral q, TIntegral in) {
      return s.limitMag(p, q, in);
    };
    const auto centerClip = [](TScalar& s, TIntegral p, TIntegral q, TIntegral in) {
      return s.centerClip(p, q, in);
    };

    // With limit, 24 passes and 200 and 123 are clamped to 100. With limitMag, 24 stays under the
    // threshold 30 while 200 and 123 become the output 222. With centerClip, an input inside (0,
    // 50) moves to the nearer edge, so 24 gives 0 and 35 gives 50, while 200 passes unchanged.
    if constexpr (std::is_unsigned_v<TIntegral>) {
      S::open(level, L"unsigned DSP methods");
      if (!limits(limit, v(0), v(100), v(24), v(200), v(123), v(24), v(100), v(100))) {
        return S::fail(L"limit", __LINE__);
      }
      if (!limits(limitMag, v(30), v(222), v(24), v(200), v(123), v(24), v(222), v(222))) {
        return S::fail(L"limitMag", __LINE__);
      }
      if (!limits(centerClip, v(0), v(50), v(24), v(200), v(35), v(0), v(200), v(50))) {
        return S::fail(L"centerClip", __LINE__);
      }
    } else {
      // This branch runs for the signed integer types and also for float and double, since
      // is_unsigned_v is false for the floating types.
      S::open(level, L"signed DSP and math methods");
      val0.abs(v(-44));
      if (!same(val0, v(44))) return S::fail(L"abs", __LINE__);
      val0.abs(v(200));
      if (!same(val0, v(200))) return S::fail(L"abs", __LINE__);
      val0.sign(v(-5));
      if (!same(val0, v(-1))) return S::fail(L"sign", __LINE__);
      val0.sign(v(5));
      if (!same(val0, v(1))) return S::fail(L"sign", __LINE__);
      val0.neg(v(-44));
      if (!same(val0, v(44))) return S::fail(L"neg", __LINE__);
      val0.neg(v(200));
      if (!same(val0, v(-200))) return S::fail(L"neg", __LINE__);
      // With limit, -34 is clamped to 0. With limitMag, any magnitude above 30 gives -5, as 200
      // and -34 do. With centerClip, 24 is nearer 50 than -50 and goes to 50, while -34 goes to
      // -50.
      if (!limits(limit, v(0), v(100), v(24), v(200), v(-34), v(24), v(100), v(0))) {
        return S::fail(L"limit", __LINE__);
      }
      if (!limits(limitMag, v(30), v(-5), v(24), v(200), v(-34), v(24), v(-5), v(-5))) {
        return S::fail(L"limitMag", __LINE__);
      }
      if (!limits(centerClip, v(-50), v(50), v(24), v(200), v(-34), v(50), v(200), v(-50))) {
        return S::fail(L"centerClip", __LINE__);
      }
    }
    S::close(level);
    return true;
  }
};

// Floating types get the rounding and trig sections and integer types the bit operations; every
// type then gets mathematics and signal processing. The && stops at the first section that fails.
template <typename TScalar, typename TIntegral>
bool MScalarMethods::diagnose1(Integral::DEBUG level) {
  using Part = MScalarPartOne<TScalar, TIntegral>;
  if constexpr (std::is_floating_point_v<TIntegral>) {
    if (!Part::rounding(level) || !Part::trigonometry(level)) return false;
  } else {
    if (!Part::integerOperations(level)) return false;
  }
  return Part::mathematics(level) && Part::signalProcessing(level);
}

// ---------------------------------------------------------------------------
// Part 2: random values, statistically, from the two global generators
// restarted at the seed 27.
// ---------------------------------------------------------------------------
template <typename TScalar, typename TIntegral>
bool MScalarMethods::diagnose2(Integral::DEBUG level) {
  using S = MScalarDiagnoseSupport;
  S::open(level, L"random number methods");

  // Bounds and the expected mean of the uniform draws of each element type.
  double lower = 0;
  double upper = 1;
  double comp_mean = 0.500823;
  if constexpr (std::is_same_v<TIntegral, uint8_t>) {
    upper = 255;
    comp_mean = 126.76;
  } else if constexpr (std::is_same_v<TIntegral, uint16_t>) {
    upper = 65535;
    comp_mean = 32578.44;
  } else if constexpr (std::is_same_v<TIntegral, uint32_t>) {
    upper = 4294967295.0;
    comp_mean = 2135094016.0;
  } else if constexpr (std::is_same_v<TIntegral, uint64_t>) {
    upper = 18446744073709551616.0;
    comp_mean = 9.170158972605301e18;
  } else if constexpr (std::is_same_v<TIntegral, int16_t>) {
    lower = -32768;
    upper = 32767;
    comp_mean = -189.05;
  } else if constexpr (std::is_same_v<TIntegral, int32_t>) {
    lower = -2147483648.0;
    upper = 2147483647.0;
    comp_mean = -12389639.0;
  } else if constexpr (std::is_same_v<TIntegral, int64_t>) {
    lower = -9223372036854775808.0;
    upper = 9223372036854775808.0;
    comp_mean = -5.321309431424614e16;
  } else if constexpr (!std::is_same_v<TIntegral, float> && !std::is_same_v<TIntegral, double>) {
    return S::fail(L"rand", __LINE__);
  }

  TScalar val;
  // Reseeding makes the draws, and so the mean, the same on every run.
  Random::GLOBAL_UNIFORM.setSeed(S::SEED);
  double sum = 0;
  // The running minimum starts at the upper bound and the running maximum at the lower bound, so
  // any draw inside the range replaces them.
  double smallest = upper;
  double largest = lower;
  for (int32_t i = 0; i < S::DRAWS; i++) {
    val.rand(Random::GLOBAL_UNIFORM);
    // Each draw goes through the element type before it becomes a double, so integer draws are
    // summed as the scalar holds them.
    const double x = static_cast<double>(static_cast<TIntegral>(val));
    sum += x;
    if (x < smallest) smallest = x;
    if (x > largest) largest = x;
  }
  double mean = sum / S::DRAWS;
  if (!Integral::almostEqual(mean, comp_mean, 1, 0.01)) {
    S::putValues(S::MEAN_TEXT, mean, S::COMP_MEAN_TEXT, comp_mean);
    return S::fail(L"rand", __LINE__);
  }
  if (smallest < lower) {
    S::putValues(S::MIN_TEXT, smallest);
    return S::fail(L"rand", __LINE__);
  }
  if (largest > upper) {
    S::putValues(S::MAX_TEXT, largest);
    return S::fail(L"rand", __LINE__);
  }

  // 128 with a spread of 10 fits every element type, uint8_t included, so the Gaussian draws are
  // checked in the same range on all types.
  Random::GLOBAL_GAUSSIAN.setSeed(S::SEED);
  sum = 0;
  double squares = 0;
  for (int32_t i = 0; i < S::DRAWS; i++) {
    val.grand(static_cast<TIntegral>(128), static_cast<TIntegral>(10), Random::GLOBAL_GAUSSIAN);
    const double x = static_cast<double>(static_cast<TIntegral>(val));
    sum += x;
    squares += x * x;
  }
  mean = sum / S::DRAWS;
  // The population deviation is the square root of the mean of the squares minus the square of the
  // mean; for draws 118 and 138 that is (13924 + 19044) / 2 - 128 * 128 = 100, so the deviation is
  // 10.
  const double stddev = std::sqrt(squares / S::DRAWS - mean * mean);
  if (!Integral::almostEqual(mean, 128, 10, 0.01)) return S::fail(L"grand", __LINE__);
  if (!Integral::almostEqual(stddev, 10, 10, 0.01)) return S::fail(L"grand", __LINE__);

  S::close(level);
  return true;
}
