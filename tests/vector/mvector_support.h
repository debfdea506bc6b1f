// Shared pieces of the vector tests: the nine instances as a type list, and
// vectors built from plain values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MVector.h"
#include "TestHelpers.h"

template <typename S, typename T>
struct Instance {
  using Scalar = S;
  using Integral = T;
  using Vec = MVector<S, T>;
};

using Instances =
    ::testing::Types<Instance<Byte, uint8_t>, Instance<Ushort, uint16_t>, Instance<Ulong, uint32_t>,
                     Instance<Ullong, uint64_t>, Instance<Short, int16_t>, Instance<Long, int32_t>,
                     Instance<Llong, int64_t>, Instance<Float, float>, Instance<Double, double>>;

// Makes the vector hold the values (each converted to the element type) in an
// array of exactly `capacity` slots, or as many as the values when that is
// more.
template <typename S, typename T>
void fill(MVector<S, T>& v, std::initializer_list<long double> values, int32_t capacity = 0) {
  const auto n = static_cast<int32_t>(values.size());
  v.clear(Integral::RELEASE);
  v.setCapacity(std::max(capacity, n), false);
  v.setLength(n, false);
  int32_t i = 0;
  for (long double x : values) v(i++) = static_cast<T>(x);
}

// The elements as plain values.
template <typename S, typename T>
std::vector<T> elements(const MVector<S, T>& v) {
  std::vector<T> out;
  for (int32_t i = 0; i < v.length(); i++) out.push_back(static_cast<T>(v(i)));
  return out;
}

// The values converted to T, for comparing with elements().
template <typename T>
std::vector<T> values(std::initializer_list<long double> list) {
  std::vector<T> out;
  for (long double x : list) out.push_back(static_cast<T>(x));
  return out;
}
