// MVectorMethods: sums, mean, rms, variance, deviation, dot product,
// distances, counts of equal elements and the two ramps.
#include <cmath>

#include "MVector.h"

namespace {

// Integer sums divided by a length truncate toward zero: the division runs in
// 64 bits (unsigned for the unsigned types), so the whole length divides
// whatever the element width. Real sums take the element type's division.
template <typename T>
T divide(T sum, int32_t n) {
  if constexpr (MScalarTraits<T>::is_real) {
    return sum / static_cast<T>(n);
  } else {
    using Wide = std::conditional_t<MScalarTraits<T>::is_signed, int64_t, uint64_t>;
    return static_cast<T>(static_cast<Wide>(sum) / static_cast<Wide>(n));
  }
}

// The variance quotient s / n in floating point: the 64-bit signed sum
// converts exactly into long double, every other sum through double; integers
// keep the quotient truncated toward zero.
template <typename T>
T varianceQuotient(T sum, int32_t n) {
  if constexpr (std::is_same_v<T, int64_t>) {
    return static_cast<T>(static_cast<long double>(sum) / static_cast<long double>(n));
  } else {
    return MScalarTraits<T>::truncate(static_cast<double>(sum) / static_cast<double>(n));
  }
}

// The sum of term(0) ... term(n - 1), held in the element type.
template <typename T, typename Term>
T accumulate(int32_t n, Term term) {
  T s = 0;
  for (int32_t i = 0; i < n; i++) s = MScalarTraits<T>::add(s, term(i));
  return s;
}

// The square of x - y in the element type.
template <typename T>
T squaredDifference(T x, T y) {
  const T d = MScalarTraits<T>::sub(x, y);
  return MScalarTraits<T>::mult(d, d);
}

// Whether the vector holds no element to divide by; that is fatal 22001.
template <typename TScalar, typename TIntegral>
bool noElements(const MVector<TScalar, TIntegral>& vector, const wchar_t* method, int32_t line) {
  if (vector.length() > 0) return false;
  Error::handle(MVectorMethods::name(), method, MVectorMethods::ERR_LENGTH, FCLIB_UNIT, line);
  return true;
}

// The element class's root of a value (nearest integer for the integer types).
template <typename TScalar, typename TIntegral>
TIntegral root(TIntegral value) {
  TScalar scalar(value);
  return scalar.sqrt();
}

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::ramp(MVector<TScalar, TIntegral>& vector, TIntegral offset, TIntegral incr) {
  using Traits = MScalarTraits<TIntegral>;
  const int32_t n = vector.length();
  for (int32_t i = 0; i < n; i++) {
    vector.put(i, Traits::add(offset, Traits::mult(incr, static_cast<TIntegral>(i))));
  }
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::ramp(MVector<TScalar, TIntegral>& vector, TIntegral offset, TIntegral incr,
                          TIntegral end) {
  using Traits = MScalarTraits<TIntegral>;
  const double from = static_cast<double>(offset);
  const double step = static_cast<double>(incr);
  const double to = static_cast<double>(end);
  const double q = (to - from) / step;
  if (q < 0) return vector.setLength(0, true);
  if (q == 0) {
    if (!vector.setLength(1, true)) return false;
    vector.put(0, offset);
    return true;
  }
  // A count that no length holds (an infinite or undefined quotient, or one
  // of 2^31 - 1 steps and more) is the bad length that setLength reports.
  if (std::isnan(q) || q >= static_cast<double>(INT32_MAX)) return vector.setLength(-1, true);
  const auto k = static_cast<int32_t>(Integral::floor(q));
  if (!vector.setLength(k + 1, true)) return false;
  for (int32_t i = 0; i < k; i++) vector.put(i, Traits::fromReal(from + step * i));
  vector.put(k, Traits::fromReal(to));
  return true;
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::sum(const MVector<TScalar, TIntegral>& vector) {
  const TScalar* v = vector.v_d;
  return accumulate<TIntegral>(vector.length(), [v](int32_t i) { return TIntegral(v[i]); });
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::sumSquare(const MVector<TScalar, TIntegral>& vector) {
  const TScalar* v = vector.v_d;
  return accumulate<TIntegral>(
      vector.length(), [v](int32_t i) { return MScalarTraits<TIntegral>::mult(v[i], v[i]); });
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::mean(const MVector<TScalar, TIntegral>& vector) {
  if (noElements(vector, L"mean", __LINE__)) return 0;
  const int32_t n = vector.length();
  return divide(vector.sum(), n);
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::rms(const MVector<TScalar, TIntegral>& vector) {
  if (noElements(vector, L"rms", __LINE__)) return 0;
  const int32_t n = vector.length();
  return root<TScalar>(divide(sumSquare(vector), n));
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::var(const MVector<TScalar, TIntegral>& vector) {
  if (noElements(vector, L"var", __LINE__)) return 0;
  const int32_t n = vector.length();
  const TIntegral m = vector.mean();
  const TScalar* v = vector.v_d;
  const TIntegral s =
      accumulate<TIntegral>(n, [v, m](int32_t i) { return squaredDifference<TIntegral>(v[i], m); });
  return varianceQuotient(s, n);
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::stdev(const MVector<TScalar, TIntegral>& vector) {
  return root<TScalar>(var(vector));
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::dotProduct(const MVector<TScalar, TIntegral>& vector,
                                     const MVector<TScalar, TIntegral>& other) {
  const int32_t n = vector.length();
  if (other.length() != n) {
    Error::handle(name(), L"dotProduct", ERR_LENGTH, FCLIB_UNIT, __LINE__);
    return 0;
  }
  const TScalar* x = vector.v_d;
  const TScalar* y = other.v_d;
  return accumulate<TIntegral>(
      n, [x, y](int32_t i) { return MScalarTraits<TIntegral>::mult(x[i], y[i]); });
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::normSquare(const MVector<TScalar, TIntegral>& vector,
                                     const MVector<TScalar, TIntegral>& other) {
  const int32_t n = vector.length();
  if (other.length() != n) {
    Error::handle(name(), L"normSquare", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return 0;
  }
  const TScalar* x = vector.v_d;
  const TScalar* y = other.v_d;
  return accumulate<TIntegral>(
      n, [x, y](int32_t i) { return squaredDifference<TIntegral>(x[i], y[i]); });
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::norm(const MVector<TScalar, TIntegral>& vector,
                               const MVector<TScalar, TIntegral>& other) {
  return root<TScalar>(vector.normSquare(other));
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::numNotEqual(const MVector<TScalar, TIntegral>& vector, TIntegral value) {
  const TScalar* v = vector.v_d;
  const int32_t n = vector.length();
  int32_t count = 0;
  for (int32_t i = 0; i < n; i++) count += static_cast<TIntegral>(v[i]) != value;
  return count;
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::numEqual(const MVector<TScalar, TIntegral>& vector, TIntegral value) {
  return vector.length() - vector.numNotEqual(value);
}

#define MVECTOR_STATISTICS(S, T)                                                     \
  template bool MVectorMethods::ramp(MVector<S, T>&, T, T);                          \
  template bool MVectorMethods::ramp(MVector<S, T>&, T, T, T);                       \
  template T MVectorMethods::sum(const MVector<S, T>&);                              \
  template T MVectorMethods::sumSquare(const MVector<S, T>&);                        \
  template T MVectorMethods::mean(const MVector<S, T>&);                             \
  template T MVectorMethods::rms(const MVector<S, T>&);                              \
  template T MVectorMethods::var(const MVector<S, T>&);                              \
  template T MVectorMethods::stdev(const MVector<S, T>&);                            \
  template T MVectorMethods::dotProduct(const MVector<S, T>&, const MVector<S, T>&); \
  template T MVectorMethods::normSquare(const MVector<S, T>&, const MVector<S, T>&); \
  template T MVectorMethods::norm(const MVector<S, T>&, const MVector<S, T>&);       \
  template int32_t MVectorMethods::numNotEqual(const MVector<S, T>&, T);             \
  template int32_t MVectorMethods::numEqual(const MVector<S, T>&, T);
MVECTOR_INSTANCES(MVECTOR_STATISTICS)
#undef MVECTOR_STATISTICS
