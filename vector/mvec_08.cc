// MVectorMethods: random fill, uniform over the element range or a given
// range, and Gaussian.
#include "MVector.h"

namespace {

// One call of the element's random member per element, in index order, so a
// generator seeded alike gives the same vector.
template <typename TScalar, typename TIntegral, typename Draw>
bool drawEach(MVector<TScalar, TIntegral>& vector, Draw draw) {
  const int32_t n = vector.length();
  for (int32_t i = 0; i < n; i++) draw(vector(i));
  return true;
}

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::rand(MVector<TScalar, TIntegral>& vector, Random& generator) {
  return drawEach(vector, [&](TScalar& e) { e.rand(generator); });
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::rand(MVector<TScalar, TIntegral>& vector, TIntegral min, TIntegral max,
                          Random& generator) {
  return drawEach(vector, [&](TScalar& e) { e.rand(min, max, generator); });
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::grand(MVector<TScalar, TIntegral>& vector, TIntegral mean, TIntegral stddev,
                           Random& generator) {
  return drawEach(vector, [&](TScalar& e) { e.grand(mean, stddev, generator); });
}

#define MVECTOR_RANDOM(S, T)                                         \
  template bool MVectorMethods::rand(MVector<S, T>&, Random&);       \
  template bool MVectorMethods::rand(MVector<S, T>&, T, T, Random&); \
  template bool MVectorMethods::grand(MVector<S, T>&, T, T, Random&);
MVECTOR_INSTANCES(MVECTOR_RANDOM)
#undef MVECTOR_RANDOM
