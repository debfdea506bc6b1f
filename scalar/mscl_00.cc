// MScalar: text, debug line, factorial, random values, the forwarding to MScalarMethods and the
// nine instances.
#include "MScalar.h"

#include "Console.h"
#include "MScalarMethods.h"

// Formats value_d with the element type's FORMAT into text; a failed format is reported.
template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::get(SysString& text) const {
  if (!text.assign(value_d, Traits::FORMAT)) {
    return Error::handle(CLASS_NAME, L"get", ERR_STRING, "MScalar", __LINE__);
  }
  return true;
}

// The shared body of each scalar class's debug: formats the value, prints it as one line under
// cname and always returns true.
template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::debugAs(const SysString& cname, const wchar_t* message) const {
  SysString value;
  value.assign(value_d, Traits::FORMAT);
  SysString line;
  line.debugStr(cname, message, L"value_d", value);
  Console::put(line);
  return true;
}

// read, write, readData and writeData all pass this object to the MScalarMethods template for its
// element type.
template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::read(Sof& sof, int32_t tag, const SysString& name) {
  return MScalarMethods::read(*this, sof, tag, name);
}

template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::write(Sof& sof, int32_t tag, const SysString& name) const {
  return MScalarMethods::write(*this, sof, tag, name);
}

template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::readData(Sof& sof, const SysString& pname, int32_t size, bool param,
                                         bool nested) {
  return MScalarMethods::readData(*this, sof, pname, size, param, nested);
}

template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::writeData(Sof& sof, const SysString& pname) const {
  return MScalarMethods::writeData(*this, sof, pname);
}

// The product 2 * 3 * ... * x in the element's arithmetic; once it wraps to
// 0 (integers) or overflows to infinity (reals) it stays there, so the loop
// ends there.
template <typename TIntegral, typename TSize>
TIntegral MScalar<TIntegral, TSize>::factorial(TIntegral x) {
  // value_d is set first, so x at or below 1 returns 1. For reals, NaN returns 1 too.
  value_d = 1;
  if constexpr (Traits::is_real) {
    // The negated test sends NaN to the early return.
    if (!(x >= 2)) return value_d;
    // A fractional x is floored: 4.7 gives 4! = 24.
    const long double last = std::floor(static_cast<long double>(x));
    long double product = 1;
    for (long double k = 2; k <= last; k += 1) {
      product *= k;
      // The test is made in the element type, so float stops once a product rounds to infinity in
      // float (at k = 35), though long double would still hold it.
      if (std::isinf(static_cast<TIntegral>(product))) break;
    }
    return value_d = static_cast<TIntegral>(product);
  } else {
    if (x <= 1) return value_d;
    // x is at least 2 here, so the unsigned conversion never sees a negative value.
    const auto last = static_cast<uint64_t>(x);
    TIntegral product = 1;
    for (uint64_t k = 2;; k++) {
      product = Traits::mult(product, static_cast<TIntegral>(k));
      // Under the wrapping the comment above describes, uint8 reaches 0 at k = 10, since 10! holds
      // 2^8.
      if (product == 0 || k == last) break;
    }
    return value_d = product;
  }
}

template <typename TIntegral, typename TSize>
TIntegral MScalar<TIntegral, TSize>::limit(TIntegral min, TIntegral max, TIntegral input) {
  return MScalarMethods::limit(*this, min, max, input);
}

template <typename TIntegral, typename TSize>
TIntegral MScalar<TIntegral, TSize>::limitMag(TIntegral thresh, TIntegral output, TIntegral input) {
  return MScalarMethods::limitMag(*this, thresh, output, input);
}

template <typename TIntegral, typename TSize>
TIntegral MScalar<TIntegral, TSize>::centerClip(TIntegral min, TIntegral max, TIntegral input) {
  return MScalarMethods::centerClip(*this, min, max, input);
}

template <typename TIntegral, typename TSize>
TIntegral MScalar<TIntegral, TSize>::rand(Random& generator) {
  // One uniform draw, mapped by the traits onto the element type.
  return value_d = Traits::fromUniform(generator.compute());
}

template <typename TIntegral, typename TSize>
TIntegral MScalar<TIntegral, TSize>::rand(TIntegral min, TIntegral max, Random& generator) {
  // With max below min the value is left unchanged and returned.
  if (max < min) {
    Error::handle(CLASS_NAME, L"rand", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return value_d;
  }
  return value_d = Traits::fromSpan(min, max, generator.compute());
}

template <typename TIntegral, typename TSize>
TIntegral MScalar<TIntegral, TSize>::grand(TIntegral mean, TIntegral stddev, Random& generator) {
  // Draws until fromGauss accepts one; each try uses a new draw from the generator.
  bool accepted = false;
  TIntegral value;
  do {
    value = Traits::fromGauss(mean, stddev, generator.compute(), accepted);
  } while (!accepted);
  return value_d = value;
}

// Instantiates every member for the nine element types; MScalarMethods' templates are instantiated
// in their own files.
template class MScalar<uint8_t, uint8_t>;
template class MScalar<uint16_t, uint16_t>;
template class MScalar<uint32_t, uint32_t>;
template class MScalar<uint64_t, uint64_t>;
template class MScalar<int16_t, int16_t>;
template class MScalar<int32_t, int32_t>;
template class MScalar<int64_t, int64_t>;
template class MScalar<float, float>;
template class MScalar<double, double>;
