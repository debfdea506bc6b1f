// MScalarMethods: limit, limitMag and centerClip of the nine element types.
#include "MScalarMethods.h"

namespace {

// A type that holds the sum or the negation of any two values of T: the
// reals' sum never overflows to infinity there.
template <typename T>
using Wider = std::conditional_t<std::is_floating_point_v<T>,
                                 std::conditional_t<std::is_same_v<T, float>, double, long double>,
                                 std::conditional_t<(sizeof(T) > 4), __int128, int64_t>>;

}  // namespace

template <typename TIntegral>
TIntegral MScalarMethods::limit(MScalar<TIntegral, TIntegral>& obj, TIntegral min, TIntegral max,
                                TIntegral input) {
  TIntegral result = input;
  if (input > max) {
    result = max;
  } else if (input < min) {
    result = min;
  }
  return obj.value_d = result;
}

template <typename TIntegral>
TIntegral MScalarMethods::limitMag(MScalar<TIntegral, TIntegral>& obj, TIntegral thresh,
                                   TIntegral output, TIntegral input) {
  using W = Wider<TIntegral>;
  bool reached;
  if constexpr (std::is_unsigned_v<TIntegral>) {
    reached = input >= thresh;
  } else {
    reached = (input > 0 && input >= thresh) || (input < 0 && W(input) <= -W(thresh));
  }
  return obj.value_d = reached ? output : input;
}

template <typename TIntegral>
TIntegral MScalarMethods::centerClip(MScalar<TIntegral, TIntegral>& obj, TIntegral min,
                                     TIntegral max, TIntegral input) {
  if (min > max) {
    Error::handle(name(), L"centerClip", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return obj.value_d;
  }
  if (input > max || input < min) return obj.value_d = input;

  // The midpoint: a real one halved, an integer one truncated toward zero.
  using W = Wider<TIntegral>;
  bool below;
  if constexpr (std::is_floating_point_v<TIntegral>) {
    below = W(input) < (W(min) + W(max)) * W(0.5);
  } else {
    below = W(input) < (W(min) + W(max)) / 2;
  }
  return obj.value_d = below ? min : max;
}

#define MSCALAR_LIMITS(T)                                          \
  template T MScalarMethods::limit<T>(MScalar<T, T>&, T, T, T);    \
  template T MScalarMethods::limitMag<T>(MScalar<T, T>&, T, T, T); \
  template T MScalarMethods::centerClip<T>(MScalar<T, T>&, T, T, T)
MSCALAR_LIMITS(uint8_t);
MSCALAR_LIMITS(uint16_t);
MSCALAR_LIMITS(uint32_t);
MSCALAR_LIMITS(uint64_t);
MSCALAR_LIMITS(int16_t);
MSCALAR_LIMITS(int32_t);
MSCALAR_LIMITS(int64_t);
MSCALAR_LIMITS(float);
MSCALAR_LIMITS(double);
