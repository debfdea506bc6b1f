// MVectorMethods: the limits limit, limitMin, limitMax, limitMag and
// centerClip, each from a source vector that may be the target.
#include "MVector.h"

namespace {

// The target becomes `rule` applied to each source element in turn: the rule
// stores its result into the target element from the source value.
template <typename TScalar, typename TIntegral, typename Rule>
bool limitEach(MVector<TScalar, TIntegral>& vector, const MVector<TScalar, TIntegral>& source,
               const wchar_t* method, int32_t line, Rule rule) {
  // The target takes the source's length; when both are one vector, this asks for the length it
  // already has.
  const int32_t n = source.length();
  // Every element is written below, so old values need not survive.
  if (!vector.setLength(n, false)) {
    // The report carries the calling method's name and line, so a failure in this shared helper
    // points at limit, limitMin or whichever method asked.
    return Error::handle(MVectorMethods::name(), method, Error::ERR_NOMEM, FCLIB_UNIT, line);
  }
  // Element i is read from the source and converted to the integral type, and only element i of
  // the target is written, so a source that is the target still gives each rule its original
  // value.
  for (int32_t i = 0; i < n; i++) rule(vector(i), static_cast<TIntegral>(source(i)));
  return true;
}

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::limit(MVector<TScalar, TIntegral>& vector, TIntegral min, TIntegral max,
                           const MVector<TScalar, TIntegral>& source) {
  // The bounds are captured by copy, and each call of the lambda passes them with one source
  // value.
  return limitEach(vector, source, L"limit", __LINE__,
                   [=](TScalar& e, TIntegral x) { e.limit(min, max, x); });
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::limitMin(MVector<TScalar, TIntegral>& vector, TIntegral min,
                              const MVector<TScalar, TIntegral>& source) {
  // Values below min become min and the rest stay: with min 3, a 1 becomes 3 and a 5 stays 5.
  return limitEach(vector, source, L"limitMin", __LINE__,
                   [=](TScalar& e, TIntegral x) { e = x < min ? min : x; });
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::limitMax(MVector<TScalar, TIntegral>& vector, TIntegral max,
                              const MVector<TScalar, TIntegral>& source) {
  // Values above max become max, and a value equal to max stores max: with max 3, a 5 becomes 3
  // and a 1 stays 1.
  return limitEach(vector, source, L"limitMax", __LINE__,
                   [=](TScalar& e, TIntegral x) { e = x < max ? x : max; });
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::limitMag(MVector<TScalar, TIntegral>& vector, TIntegral thresh,
                              TIntegral output, const MVector<TScalar, TIntegral>& source) {
  return limitEach(vector, source, L"limitMag", __LINE__,
                   [=](TScalar& e, TIntegral x) { e.limitMag(thresh, output, x); });
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::centerClip(MVector<TScalar, TIntegral>& vector, TIntegral min, TIntegral max,
                                const MVector<TScalar, TIntegral>& source) {
  return limitEach(vector, source, L"centerClip", __LINE__,
                   [=](TScalar& e, TIntegral x) { e.centerClip(min, max, x); });
}

// Explicit instantiations for every pair that MVECTOR_INSTANCES lists; only those pairs can link
// against these definitions.
#define MVECTOR_LIMITS(S, T)                                                          \
  template bool MVectorMethods::limit(MVector<S, T>&, T, T, const MVector<S, T>&);    \
  template bool MVectorMethods::limitMin(MVector<S, T>&, T, const MVector<S, T>&);    \
  template bool MVectorMethods::limitMax(MVector<S, T>&, T, const MVector<S, T>&);    \
  template bool MVectorMethods::limitMag(MVector<S, T>&, T, T, const MVector<S, T>&); \
  template bool MVectorMethods::centerClip(MVector<S, T>&, T, T, const MVector<S, T>&);
MVECTOR_INSTANCES(MVECTOR_LIMITS)
#undef MVECTOR_LIMITS
