// MVectorMethods: sort and index (one random-pivot quicksort), first, last
// and reorder.
#include <functional>

#include "MVector.h"

namespace {

using Positions = MVector<Long, int32_t>;

// The ranges waiting to be partitioned: their lower and upper positions on two
// stacks that grow and shrink through setLength, so they take new storage
// only when they reach a new greatest depth.
class Ranges {
 public:
  Ranges(int32_t lo, int32_t hi) { push(lo, hi); }
  int32_t waiting() const { return low_.length(); }
  // Takes the top range off both stacks.
  void pop(int32_t& lo, int32_t& hi) {
    const int32_t top = low_.length() - 1;
    lo = low_(top);
    hi = high_(top);
    low_.setLength(top, true);
    high_.setLength(top, true);
  }
  void push(int32_t lo, int32_t hi) {
    const int32_t n = low_.length();
    low_.setLength(n + 1, true);
    high_.setLength(n + 1, true);
    low_(n) = lo;
    high_(n) = hi;
  }

 private:
  Positions low_;
  Positions high_;
};

// Ranges that may wait at once before a sort gives up.
constexpr int32_t SORT_RANGE_LIMIT = 0x100008;

// Sorts through `slots` (key(k), the value at place k, and exchange(i, j)):
// each range of two places or more is split by Hoare's partition around the
// value at a pivot place drawn from the global uniform generator; `before`
// gives the order. The range above the split is taken next.
template <typename Slots, typename Before>
bool randQuickSort(Slots& slots, int32_t length, Before before, const wchar_t* method,
                   bool limited) {
  Ranges ranges(0, length - 1);
  Long pivot;
  while (ranges.waiting() > 0) {
    int32_t lo, hi;
    ranges.pop(lo, hi);
    if (lo >= hi) continue;
    const int32_t p = pivot.rand(lo, hi, Random::GLOBAL_UNIFORM);
    if (p < lo || p > hi) {
      return Error::handle(MVectorMethods::name(), method, Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
    const auto value = slots.key(p);
    int32_t i = lo - 1;
    int32_t j = hi + 1;
    for (;;) {
      do {
        j--;
      } while (before(value, slots.key(j)));
      do {
        i++;
      } while (before(slots.key(i), value));
      if (i >= j) break;
      slots.exchange(i, j);
    }
    if (limited && ranges.waiting() >= SORT_RANGE_LIMIT) {
      return Error::handle(MVectorMethods::name(), L"internal stack overflow", Error::ERR_ARG,
                           FCLIB_UNIT, __LINE__);
    }
    ranges.push(lo, j);
    ranges.push(j + 1, hi);
  }
  return true;
}

// The elements themselves, exchanged by value.
template <typename TScalar, typename TIntegral>
struct ElementSlots {
  TScalar* v;
  TIntegral key(int32_t k) const { return v[k]; }
  void exchange(int32_t i, int32_t j) {
    const TIntegral x = v[i];
    v[i] = static_cast<TIntegral>(v[j]);
    v[j] = x;
  }
};

// Places of an index vector: the key of place k is the element it names.
template <typename TScalar, typename TIntegral>
struct IndexSlots {
  const TScalar* v;
  Long* index;
  TIntegral key(int32_t k) const { return v[static_cast<int32_t>(index[k])]; }
  void exchange(int32_t i, int32_t j) {
    const int32_t x = index[i];
    index[i] = static_cast<int32_t>(index[j]);
    index[j] = x;
  }
};

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::sort(MVector<TScalar, TIntegral>& vector,
                          const MVector<TScalar, TIntegral>& source, Integral::ORDER order) {
  if (&vector != &source && !vector.assign(source)) return false;
  ElementSlots<TScalar, TIntegral> slots{vector.v_d};
  if (order == Integral::DESCENDING) {
    return randQuickSort(slots, vector.length(), std::greater<TIntegral>(), L"sort", true);
  }
  return randQuickSort(slots, vector.length(), std::less<TIntegral>(), L"sort", true);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::index(const MVector<TScalar, TIntegral>& vector, Positions& indices) {
  if (static_cast<const void*>(&vector) == static_cast<const void*>(&indices)) {
    // A vector that is its own index vector is indexed from a copy.
    const MVector<TScalar, TIntegral> copy(vector);
    return index(copy, indices);
  }
  const int32_t n = vector.length();
  if (!indices.setLength(n, true)) return false;
  for (int32_t k = 0; k < n; k++) indices(k) = k;
  IndexSlots<TScalar, TIntegral> slots{vector.v_d, indices.v_d};
  return randQuickSort(slots, n, std::less<TIntegral>(), L"index", false);
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::first(const MVector<TScalar, TIntegral>& vector, TIntegral value,
                              int32_t start) {
  const int32_t n = vector.length();
  // Every negative start, like one at or beyond the length, searches all.
  if (start < 0 || start >= n) start = 0;
  for (int32_t i = start; i < n; i++) {
    if (static_cast<TIntegral>(vector.v_d[i]) == value) return i;
  }
  return -1;
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::last(const MVector<TScalar, TIntegral>& vector, TIntegral value,
                             int32_t start) {
  const int32_t n = vector.length();
  if (start == -1 || start >= n) start = n - 1;
  for (int32_t i = start; i >= 0; i--) {
    if (static_cast<TIntegral>(vector.v_d[i]) == value) return i;
  }
  return -1;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::reorder(MVector<TScalar, TIntegral>& vector, const Positions& indices) {
  const MVector<TScalar, TIntegral> copy(vector);
  return reorder(vector, copy, indices);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::reorder(MVector<TScalar, TIntegral>& vector,
                             const MVector<TScalar, TIntegral>& source, const Positions& indices) {
  const int32_t n = source.length();
  if (indices.length() != n) {
    return Error::handle(name(), L"reorder", ERR_LENGTH, FCLIB_UNIT, __LINE__);
  }
  const Long* index = indices.v_d;
  for (int32_t k = 0; k < n; k++) {
    if (index[k] < 0 || index[k] >= n) {
      return Error::handle(name(), L"reorder", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
  }
  // The target and index vector may be the source itself: read from a copy.
  if (&vector == &source ||
      static_cast<const void*>(&vector) == static_cast<const void*>(&indices)) {
    const MVector<TScalar, TIntegral> copy(source);
    const Positions places(indices);
    return reorder(vector, copy, places);
  }
  if (!vector.setLength(n, false)) {
    return Error::handle(name(), L"reorder", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  for (int32_t k = 0; k < n; k++) vector.v_d[k] = source.v_d[index[k]];
  return true;
}

#define MVECTOR_SORT(S, T)                                                                   \
  template bool MVectorMethods::sort(MVector<S, T>&, const MVector<S, T>&, Integral::ORDER); \
  template bool MVectorMethods::index(const MVector<S, T>&, Positions&);                     \
  template int32_t MVectorMethods::first(const MVector<S, T>&, T, int32_t);                  \
  template int32_t MVectorMethods::last(const MVector<S, T>&, T, int32_t);                   \
  template bool MVectorMethods::reorder(MVector<S, T>&, const Positions&);                   \
  template bool MVectorMethods::reorder(MVector<S, T>&, const MVector<S, T>&, const Positions&);
MVECTOR_INSTANCES(MVECTOR_SORT)
#undef MVECTOR_SORT
