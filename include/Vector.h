// Vector: the growable array of value-class items.
//
// An element array with a length (the elements in use) and a capacity (the
// elements allocated). The capacity is always exactly the number last asked
// for: there is no growth factor, so growing one element at a time copies
// the whole array each time, and callers that know their size set the
// capacity first. Every allocated element is a live item, also those at and
// above the length: shrinking the length keeps them, and growing it within
// the capacity shows them again. The element array comes from the item
// class's array new (its pool's block calls); a vector made with new takes a
// slot of its own instance's pool. Every failure is fatal.
//
// Sorting orders the elements in place by the item class's compare, with a
// random-pivot quicksort (pivots drawn from Random::GLOBAL_UNIFORM, exactly
// one draw for each pending range of two or more elements, the ranges kept
// on two stacks rather than the call stack) or an insertion sort. Exchanges
// and moves copy the items (a text keeps its own buffer and capacity).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DstrBase.h"
#include "Error.h"
#include "Integral.h"
#include "Long.h"
#include "Random.h"
#include "Stack.h"
#include "String.h"
#include "SysString.h"

template <typename T>
class Vector : public DstrBase {
 public:
  static constexpr const wchar_t* CLASS_NAME = L"Vector";
  static constexpr int32_t ERR = 40900;

  static constinit inline Pool<Vector> mgr_d{};

  // A vector of `length` new elements and exactly that capacity.
  explicit Vector(int32_t length = 0) {
    if (!setLength(length, true)) {
      Error::handle(name(), L"default constructor", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
  }
  Vector(const Vector& other) : Vector() { assign(other); }
  Vector& operator=(const Vector& other) {
    assign(other);
    return *this;
  }
  ~Vector() { clear(Integral::RELEASE); }

  static const String& name() { return instanceName<Vector, T>(); }
  static void* operator new(size_t size) { return mgr_d.get(size); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }

  int32_t length() const { return length_d; }
  int32_t getCapacity() const { return capacity_d; }

  // Sets the capacity to exactly n: a new array of n new elements, into
  // which elements 0 to length - 1 are copied when preserve is set (with
  // preserve false every element is new while the length stays). n equal
  // to the capacity changes nothing; n below the length is fatal 52.
  bool setCapacity(int32_t n, bool preserve) {
    if (n < 0) return Error::handle(name(), L"setCapacity", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    if (n == capacity_d) return true;
    if (n < length_d) {
      return Error::handle(name(), L"setCapacity", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
    T* array = nullptr;
    if (n > 0) {
      // The item class's array new; a pooled one returns null when the heap
      // cannot supply the block.
      array = new T[static_cast<size_t>(n)];
      if (array == nullptr) {
        return Error::handle(name(), L"setCapacity", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
      }
      if (preserve) {
        for (int32_t i = 0; i < length_d; i++) keepIn(array[i], v_d[i]);
      }
    }
    delete[] v_d;
    v_d = array;
    capacity_d = n;
    return true;
  }

  // Sets the length; a length above the capacity grows the capacity to
  // exactly that length (keeping the elements when preserve is set). No
  // element is made, reset or destroyed otherwise.
  bool setLength(int32_t n, bool preserve) {
    if (n < 0) return Error::handle(name(), L"setLength", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    if (n > capacity_d && !setCapacity(n, preserve)) {
      return Error::handle(name(), L"setLength", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
    length_d = n;
    return true;
  }

  // Element i, 0 <= i < length; any other index is fatal 65.
  T& operator()(int32_t i) { return const_cast<T&>(std::as_const(*this)(i)); }
  const T& operator()(int32_t i) const {
    if (i < 0 || i >= length_d) [[unlikely]]
      return outOfBounds();
    return v_d[i];
  }

  // RAND_QUICK or INSERTION in the given order; any other algorithm is
  // warning 66 and false, the vector unchanged.
  bool sort(Integral::ORDER order, SORT_ALGO algo) {
    if (algo == RAND_QUICK) return randQuickSort(order);
    if (algo == INSERTION) return insertionSort(order);
    return Error::handle(name(), L"sort", Error::ERR_NOTIMPL, FCLIB_UNIT, __LINE__, Error::WARNING);
  }

  // Hoare partitions around a pivot drawn at random from lo to hi - 1. The
  // upper part of each range is sorted first. ASCENDING sorts ascending,
  // any other order descending.
  bool randQuickSort(Integral::ORDER order) {
    Slots slots(*this);
    return quickSort(slots, order);
  }

  // Each element in turn goes before the first earlier element that is
  // greater than or equal to it (DESCENDING: less than it); the sorted part
  // is searched from its front. DESCENDING sorts descending, any other
  // order ascending.
  bool insertionSort(Integral::ORDER order) {
    if (length_d < 2) return true;
    Slots slots(*this);
    const bool descending = order == Integral::DESCENDING;
    for (int32_t i = 1; i < length_d; i++) {
      for (int32_t j = 0; j < i; j++) {
        Integral::COMPARE c = slots.compare(i, j);
        if (descending ? c == Integral::GREATER : c != Integral::GREATER) {
          slots.hold(i);
          for (int32_t k = i - 1; k >= j; k--) slots.move(k + 1, k);
          slots.put(j);
          break;
        }
      }
    }
    return true;
  }

  // Appends a copy of the item; a full vector grows by exactly one. An item
  // taken from this vector is copied aside before the array is replaced.
  bool concat(const T& item) {
    if (holds(&item)) {
      T copy;
      copy.assign(item);
      return concat(copy);
    }
    if (!setLength(length_d + 1, true)) {
      return Error::handle(name(), L"concat", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
    v_d[length_d - 1].assign(item);
    return true;
  }

  // The index of the first element equal to the item at or after start, -1
  // when there is none. A start of -1, below it, or at or beyond the length
  // searches from 0; the search does not wrap around.
  int32_t first(const T& item, int32_t start = -1) const {
    if (start < 0 || start >= length_d) start = 0;
    for (int32_t i = start; i < length_d; i++) {
      if (v_d[i].eq(item)) return i;
    }
    return -1;
  }

  // Makes this vector a copy of v: the capacity grows to exactly v's length
  // when it is smaller (without keeping the old elements), else it stays.
  bool assign(const Vector& v) {
    if (&v == this) return true;
    if (!setLength(v.length_d, false)) {
      return Error::handle(name(), L"assign", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    }
    for (int32_t i = 0; i < length_d; i++) v_d[i].assign(v.v_d[i]);
    return true;
  }

  // The same length and equal elements position by position.
  bool eq(const Vector& v) const {
    if (length_d != v.length_d) return false;
    for (int32_t i = 0; i < length_d; i++) {
      if (!v_d[i].eq(v.v_d[i])) return false;
    }
    return true;
  }

  // RETAIN clears the elements in use in place; RESET sets the length to 0
  // and keeps the elements and the memory; RELEASE frees the array; FREE
  // clears the elements in use with FREE, then frees the array. Any other
  // mode does nothing. Always true.
  bool clear(Integral::CMODE cmode = Integral::RESET) {
    if (cmode == Integral::RETAIN || cmode == Integral::FREE) {
      for (int32_t i = 0; i < length_d; i++) v_d[i].clear(cmode);
    }
    if (cmode == Integral::RESET) {
      setLength(0, true);
    } else if (cmode == Integral::RELEASE || cmode == Integral::FREE) {
      length_d = 0;
      setCapacity(0, true);
    }
    return true;
  }

 private:
  friend struct ContainerTestAccess;  // reads the element array in tests

  T* v_d = nullptr;
  int32_t length_d = 0;
  int32_t capacity_d = 0;

  // Fatal 65; when fatal reports do not end the process, the caller gets a
  // spare element rather than memory outside the array.
  const T& outOfBounds() const {
    Error::handle(name(), L"operator()", Error::ERR_BOUNDS, FCLIB_UNIT, __LINE__);
    static T& spare = *new T;
    return spare;
  }

  // What the sorts do to the elements, through one of two kinds of slots.
  // ElementSlots compares and copies the elements themselves: a pivot copy,
  // exchanges through a spare copy, moves by assignment.
  class ElementSlots {
   public:
    explicit ElementSlots(Vector& v) : v_(v.v_d) {}
    Integral::COMPARE compare(int32_t a, int32_t b) const { return v_[a].compare(v_[b]); }
    Integral::COMPARE compareToPivot(int32_t k) const { return v_[k].compare(pivot_); }
    void setPivot(int32_t k) { pivot_.assign(v_[k]); }
    void exchange(int32_t i, int32_t j) {
      spare_.assign(v_[j]);
      v_[j].assign(v_[i]);
      v_[i].assign(spare_);
    }
    void hold(int32_t k) { spare_.assign(v_[k]); }
    void move(int32_t to, int32_t from) { v_[to].assign(v_[from]); }
    void put(int32_t k) { v_[k].assign(spare_); }

   private:
    T* v_;
    T pivot_;
    T spare_;
  };

  // TextSlots gives texts the same result with far fewer copies: the sort
  // permutes indices of the texts and keeps each element's capacity as the
  // copies would leave it (an assign grows a buffer to exactly the length
  // of a longer text and never shrinks it); at the end every element takes
  // its text into a buffer of exactly that capacity, its text's own buffer
  // when the capacities agree. Comparisons are the elements' own.
  class TextSlots {
   public:
    explicit TextSlots(Vector& v)
        : v_(v.v_d),
          n_(v.length_d),
          source_(new int32_t[static_cast<size_t>(n_)]),
          length_(new int32_t[static_cast<size_t>(n_)]),
          capacity_(new int32_t[static_cast<size_t>(n_)]) {
      for (int32_t k = 0; k < n_; k++) {
        source_[k] = k;
        length_[k] = v_[k].length();
        capacity_[k] = v_[k].getCapacity();
      }
    }
    TextSlots(const TextSlots&) = delete;
    TextSlots& operator=(const TextSlots&) = delete;
    ~TextSlots() { place(); }

    Integral::COMPARE compare(int32_t a, int32_t b) const {
      return v_[source_[a]].compare(v_[source_[b]]);
    }
    Integral::COMPARE compareToPivot(int32_t k) const { return v_[source_[k]].compare(v_[pivot_]); }
    void setPivot(int32_t k) { pivot_ = source_[k]; }
    void exchange(int32_t i, int32_t j) {
      int32_t t = source_[j];
      copy(j, source_[i]);
      copy(i, t);
    }
    void hold(int32_t k) { held_ = source_[k]; }
    void move(int32_t to, int32_t from) { copy(to, source_[from]); }
    void put(int32_t k) { copy(k, held_); }

   private:
    T* v_;
    int32_t n_;
    std::unique_ptr<int32_t[]> source_;    // the index each element's text had before the sort
    std::unique_ptr<int32_t[]> length_;    // the length of each text, by that index
    std::unique_ptr<int32_t[]> capacity_;  // each element's capacity
    int32_t pivot_ = 0;
    int32_t held_ = 0;

    void copy(int32_t to, int32_t source) {
      source_[to] = source;
      if (capacity_[to] < length_[source]) capacity_[to] = length_[source];
    }

    // Moves every text to its element. A text whose buffer has the
    // element's capacity goes with its buffer; the others are copied into a
    // buffer of that capacity: one left by a text already copied out when
    // there is one, else a new one.
    void place() {
      std::unique_ptr<SysString[]> texts(new SysString[static_cast<size_t>(n_)]);
      for (int32_t k = 0; k < n_; k++) texts[k].swap(v_[k]);
      moveFittingTexts(texts.get());
      copyOtherTexts(texts.get());
    }

    // Each element whose text's buffer has its capacity takes that buffer
    // and is marked placed (source -1).
    void moveFittingTexts(SysString* texts) {
      for (int32_t k = 0; k < n_; k++) {
        if (texts[source_[k]].getCapacity() == capacity_[k]) {
          v_[k].swap(texts[source_[k]]);
          source_[k] = -1;
        }
      }
    }

    // Each element not yet placed gets a buffer of its capacity, a free one
    // when there is one, and a copy of its text; the text's buffer is then
    // free.
    void copyOtherTexts(SysString* texts) {
      std::unordered_map<int32_t, std::vector<int32_t>> left;  // free buffers, by capacity
      for (int32_t k = 0; k < n_; k++) {
        if (source_[k] < 0) continue;
        std::vector<int32_t>& fitting = left[capacity_[k]];
        if (fitting.empty()) {
          v_[k].setCapacity(capacity_[k]);
        } else {
          v_[k].swap(texts[fitting.back()]);
          fitting.pop_back();
        }
        SysString& source = texts[source_[k]];
        v_[k].assign(source);
        left[source.getCapacity()].push_back(source_[k]);
      }
    }
  };

  using Slots = std::conditional_t<std::is_base_of_v<SysString, T>, TextSlots, ElementSlots>;

  // The random-pivot quicksort over either kind of slots.
  bool quickSort(Slots& slots, Integral::ORDER order) {
    const Integral::COMPARE after =
        order == Integral::ASCENDING ? Integral::GREATER : Integral::LESSER;
    const Integral::COMPARE before =
        order == Integral::ASCENDING ? Integral::LESSER : Integral::GREATER;
    Stack<Long> low(SYSTEM);
    Stack<Long> high(SYSTEM);
    Long lo(0);
    Long hi(length_d - 1);
    low.push(&lo);
    high.push(&hi);
    while (!low.isEmpty() && !high.isEmpty()) {
      low.pop(&lo);
      high.pop(&hi);
      if (!(lo < hi)) continue;
      int32_t index = drawPivot(lo, hi);
      if (index < lo || index > hi) {
        return Error::handle(name(), L"randQuickSort", ERR, FCLIB_UNIT, __LINE__);
      }
      slots.setPivot(index);
      int32_t i = lo - 1;
      int32_t j = hi + 1;
      do {
        do {
          j--;
        } while (slots.compareToPivot(j) == after);
        do {
          i++;
        } while (slots.compareToPivot(i) == before);
        if (i < j) slots.exchange(i, j);
      } while (i < j);
      Long split(j);
      Long above(j + 1);
      low.push(&lo);
      high.push(&split);
      low.push(&above);
      high.push(&hi);
    }
    return true;
  }

  // A pivot index from lo to hi - 1: one draw from the global uniform
  // generator, lo + u * (hi - lo) truncated toward zero (Long's bounded draw).
  static int32_t drawPivot(int32_t lo, int32_t hi) {
    Long pivot;
    return pivot.rand(lo, hi, Random::GLOBAL_UNIFORM);
  }

  // Gives a new element the value of an old one that is about to go: a copy,
  // or, for a text whose buffer is exactly as long as the text (as long as a
  // copy's would be), that buffer itself.
  static void keepIn(T& fresh, T& old) {
    if constexpr (std::is_base_of_v<SysString, T>) {
      if (old.getCapacity() == old.length()) {
        fresh.swap(old);
        return;
      }
    }
    fresh.assign(old);
  }

  bool holds(const T* item) const {
    std::less<const T*> before;
    return !before(item, v_d) && before(item, v_d + capacity_d);
  }
};
