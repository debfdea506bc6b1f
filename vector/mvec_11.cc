// MVectorMethods: pow with one exponent, the extremes max, min, maxMag and
// minMag, and memSize.
#include <functional>

#include "MVector.h"

namespace {

// The value of an element that an extreme compares: the element itself, or
// its magnitude as the element class's abs gives it.
template <bool kMagnitude, typename TScalar, typename TIntegral>
TIntegral measure(const TScalar& element) {
  if constexpr (kMagnitude) {
    TScalar scalar;
    return scalar.abs(element);
  } else {
    return element;
  }
}

// The first position whose measure is `better` than every one before it, and
// that measure. An empty vector is fatal 52 with the method's name.
template <bool kMagnitude, typename TScalar, typename TIntegral, typename Better>
TIntegral extreme(const MVector<TScalar, TIntegral>& vector, int32_t& position,
                  const wchar_t* method, Better better) {
  const int32_t n = vector.length();
  if (n <= 0) {
    Error::handle(MVectorMethods::name(), method, Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return 0;
  }
  position = 0;
  TIntegral best = measure<kMagnitude, TScalar, TIntegral>(vector(0));
  for (int32_t i = 1; i < n; i++) {
    const TIntegral x = measure<kMagnitude, TScalar, TIntegral>(vector(i));
    if (better(x, best)) {
      best = x;
      position = i;
    }
  }
  return best;
}

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::pow(MVector<TScalar, TIntegral>& vector,
                         const MVector<TScalar, TIntegral>& source, double exponent) {
  const int32_t n = source.length();
  if (!vector.setLength(n, false)) {
    return Error::handle(name(), L"pow", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  // The exponent in the element type: integers drop its fraction, Float
  // rounds it to single precision.
  const TIntegral y = MScalarTraits<TIntegral>::fromReal(exponent);
  for (int32_t k = 0; k < n; k++) vector(k).pow(static_cast<TIntegral>(source(k)), y);
  return true;
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::max(const MVector<TScalar, TIntegral>& vector, int32_t& position) {
  return extreme<false>(vector, position, L"max", std::greater<TIntegral>());
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::min(const MVector<TScalar, TIntegral>& vector, int32_t& position) {
  return extreme<false>(vector, position, L"min", std::less<TIntegral>());
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::maxMag(const MVector<TScalar, TIntegral>& vector, int32_t& position) {
  return extreme<true>(vector, position, L"maxMag", std::greater<TIntegral>());
}

template <typename TScalar, typename TIntegral>
TIntegral MVectorMethods::minMag(const MVector<TScalar, TIntegral>& vector, int32_t& position) {
  return extreme<true>(vector, position, L"minMag", std::less<TIntegral>());
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::memSize(const MVector<TScalar, TIntegral>& vector) {
  constexpr int64_t HEADER = 8;
  return static_cast<int32_t>(HEADER +
                              int64_t(MScalarTraits<TIntegral>::WIDTH) * vector.getCapacity());
}

#define MVECTOR_EXTREMES(S, T)                                                     \
  template bool MVectorMethods::pow(MVector<S, T>&, const MVector<S, T>&, double); \
  template T MVectorMethods::max(const MVector<S, T>&, int32_t&);                  \
  template T MVectorMethods::min(const MVector<S, T>&, int32_t&);                  \
  template T MVectorMethods::maxMag(const MVector<S, T>&, int32_t&);               \
  template T MVectorMethods::minMag(const MVector<S, T>&, int32_t&);               \
  template int32_t MVectorMethods::memSize(const MVector<S, T>&);
MVECTOR_INSTANCES(MVECTOR_EXTREMES)
#undef MVECTOR_EXTREMES
