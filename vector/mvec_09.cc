// MVectorMethods: positioning: move, shift, concat, deleteRange and setRange.
#include <algorithm>

#include "MVector.h"

template <typename TScalar, typename TIntegral>
bool MVectorMethods::move(MVector<TScalar, TIntegral>& vector,
                          const MVector<TScalar, TIntegral>& source, int32_t count,
                          int32_t source_offset, int32_t offset) {
  // Sums of offsets and counts are formed in 64 bits; a block that would end
  // beyond the largest length is a bad argument like a negative offset.
  const int64_t end = int64_t(offset) + count;
  // offset may equal the length, which appends. source_offset may lie past the source's end, and
  // then the block holds only zeros. A negative count passes these checks.
  if (source_offset < 0 || offset < 0 || offset > vector.length() || end > INT32_MAX) {
    return Error::handle(name(), L"move", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (count <= 0) return true;
  // The target grows, keeping its elements, only when the block ends past its current length.
  if (end > vector.length() && !vector.setLength(static_cast<int32_t>(end), true)) return false;

  // The source is read after the growth, through its current storage.
  const int64_t available = int64_t(source.length()) - source_offset;
  // n counts the source elements that exist from source_offset on, capped at count and never below
  // 0. With source length 5, source_offset 3 and count 4, n is 2, and to[2] and to[3] become 0
  // below.
  const auto n = static_cast<int32_t>(available < count ? std::max<int64_t>(available, 0) : count);
  TScalar* to = vector.v_d + offset;
  const TScalar* from = source.v_d + source_offset;
  if (&vector == &source && offset > source_offset) {
    // Within one vector towards higher positions: from the top down, so
    // every element is read before it is overwritten.
    for (int32_t k = n - 1; k >= 0; k--) to[k] = from[k];
  } else {
    // A forward copy is enough in the other cases: within one vector moving down, each write lands
    // below every element still to be read.
    for (int32_t k = 0; k < n; k++) to[k] = from[k];
  }
  for (int32_t k = n; k < count; k++) to[k] = TIntegral(0);
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::shift(MVector<TScalar, TIntegral>& vector, int32_t places) {
  return shift(vector, vector, places);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::shift(MVector<TScalar, TIntegral>& vector,
                           const MVector<TScalar, TIntegral>& source, int32_t places) {
  const int32_t n = source.length();
  // A separate target takes the source's length without keeping its elements, since every place is
  // written below.
  if (&vector != &source && !vector.setLength(n, false)) return false;
  TScalar* v = vector.v_d;
  const TScalar* from = source.v_d;
  if (places > 0) {
    // Downwards, so the source may be the target.
    const int32_t kept = places < n ? places : n;
    // With n 5 and places 2, v[4], v[3] and v[2] take from[2], from[1] and from[0], then v[0] and
    // v[1] become 0. Places of n or more zero everything.
    for (int32_t i = n - 1; i >= kept; i--) v[i] = from[i - places];
    for (int32_t i = 0; i < kept; i++) v[i] = TIntegral(0);
  } else {
    // The negation runs in 64 bits, so the most negative places still gives a positive count.
    const int64_t m = -int64_t(places);
    const auto kept = static_cast<int32_t>(m < n ? n - m : 0);
    // Reading stays ahead of writing, so this works in place: with n 5 and places -2, v[0..2] take
    // from[2..4], and v[3] and v[4] become 0.
    for (int32_t i = 0; i < kept; i++) v[i] = from[i + m];
    for (int32_t i = kept; i < n; i++) v[i] = TIntegral(0);
  }
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::concat(MVector<TScalar, TIntegral>& vector,
                            const MVector<TScalar, TIntegral>& source) {
  const int32_t old = vector.length();
  const int32_t n = source.length();
  // The sum is formed in 64 bits; a joined length beyond the largest int32_t is reported as
  // ERR_NOMEM, like a failed growth.
  const int64_t total = int64_t(old) + n;
  if (total > INT32_MAX || !vector.setLength(static_cast<int32_t>(total), true)) {
    return Error::handle(name(), L"concat", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  // Read through the source's current storage: a vector appended to itself
  // gives its elements twice.
  TScalar* to = vector.v_d + old;
  const TScalar* from = source.v_d;
  for (int32_t i = 0; i < n; i++) to[i] = from[i];
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::concat(MVector<TScalar, TIntegral>& vector,
                            const MVector<TScalar, TIntegral>& first,
                            const MVector<TScalar, TIntegral>& second) {
  // A target that is one of the sources still gets first followed by second.
  if (&vector == &first) return concat(vector, second);
  // A target that is only the second source is built into a fresh vector, which then exchanges
  // storage with the target.
  if (&vector == &second) {
    MVector<TScalar, TIntegral> joined;
    if (!concat(joined, first, second)) return false;
    return swap(vector, joined);
  }
  const int64_t total = int64_t(first.length()) + second.length();
  // The full joined length is requested first, so a failure is reported before the target is
  // emptied and refilled.
  if (total > INT32_MAX || !vector.setLength(static_cast<int32_t>(total), false)) {
    return Error::handle(name(), L"concat", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  vector.setLength(0, false);
  if (!vector.assign(first)) return Error::handle(name(), L"concat", ERR, FCLIB_UNIT, __LINE__);
  return concat(vector, second);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::deleteRange(MVector<TScalar, TIntegral>& vector,
                                 const MVector<TScalar, TIntegral>& source, int32_t offset,
                                 int32_t count) {
  // A count of 0 returns before any argument is checked.
  if (count == 0) return true;
  const int32_t n = source.length();
  if (offset < 0 || offset >= n || count < 0 || int64_t(offset) + count > n) {
    return Error::handle(name(), L"deleteRange", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  const int32_t tail = n - offset - count;
  // In place, the tail slides down onto the deleted range and the length is cut: with n 6, offset
  // 2 and count 3, element 5 moves to 2, leaving elements 0, 1 and 5.
  if (&vector == &source) {
    if (!move(vector, vector, tail, offset + count, offset)) return false;
    return vector.setLength(n - count, true);
  }
  // Otherwise the target takes n - count places, then receives the head before the range and the
  // tail after it.
  if (!vector.setLength(n - count, false)) return false;
  if (!move(vector, source, offset, 0, 0)) return false;
  return move(vector, source, tail, offset + count, offset);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::setRange(MVector<TScalar, TIntegral>& vector, int32_t offset, int32_t count,
                              TIntegral value) {
  if (count == 0) return true;
  const int32_t n = vector.length();
  // offset must name an existing element, and the range must end within the length, with the sum
  // formed in 64 bits: with n 4 and offset 1, a count of 3 is accepted and a count of 4 is not.
  if (offset < 0 || offset >= n || count < 0 || int64_t(offset) + count > n) {
    return Error::handle(name(), L"setRange", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  TScalar* v = vector.v_d + offset;
  for (int32_t k = 0; k < count; k++) v[k] = value;
  return true;
}

#define MVECTOR_POSITIONING(S, T)                                                            \
  template bool MVectorMethods::move(MVector<S, T>&, const MVector<S, T>&, int32_t, int32_t, \
                                     int32_t);                                               \
  template bool MVectorMethods::shift(MVector<S, T>&, int32_t);                              \
  template bool MVectorMethods::shift(MVector<S, T>&, const MVector<S, T>&, int32_t);        \
  template bool MVectorMethods::concat(MVector<S, T>&, const MVector<S, T>&);                \
  template bool MVectorMethods::concat(MVector<S, T>&, const MVector<S, T>&,                 \
                                       const MVector<S, T>&);                                \
  template bool MVectorMethods::deleteRange(MVector<S, T>&, const MVector<S, T>&, int32_t,   \
                                            int32_t);                                        \
  template bool MVectorMethods::setRange(MVector<S, T>&, int32_t, int32_t, T);
MVECTOR_INSTANCES(MVECTOR_POSITIONING)
#undef MVECTOR_POSITIONING
