// MScalarMethods: write and writeData of the nine element types.
#include "MScalarMethods.h"
#include "Sof.h"

// Writes the object header under name and tag, then the value under DEF_PARAM. Binary files pass
// the value's sofSize; text files pass -1.
template <typename TIntegral>
bool MScalarMethods::write(const MScalar<TIntegral, TIntegral>& obj, Sof& sof, int32_t tag,
                           const SysString& name) {
  using Scalar = MScalar<TIntegral, TIntegral>;
  const int32_t size = sof.isBinary() ? obj.sofSize() : -1;
  if (!sof.put(name, tag, size)) return false;
  return writeData(obj, sof, Scalar::DEF_PARAM);
}

template <typename TIntegral>
bool MScalarMethods::writeData(const MScalar<TIntegral, TIntegral>& obj, Sof& sof,
                               const SysString& pname) {
  using Scalar = MScalar<TIntegral, TIntegral>;
  if (sof.isBinary()) {
    if constexpr (Scalar::Traits::is_real) {
      // A value unequal to itself is NaN, which the binary form refuses with a warning; text
      // output writes it anyway.
      if (obj.value_d != obj.value_d) {
        return Error::handle(name(), L"writeData", Error::ERR_CAST, FCLIB_UNIT, __LINE__,
                             Error::WARNING);
      }
    }
    return sof.write(&obj.value_d, Scalar::Traits::WIDTH, 1) == 1;
  }

  SysString output;
  // A non-empty pname gives pname, ASSIGN_TEXT, the value and TERMINATE_TEXT; an empty pname
  // writes the bare value, as a nested entry needs.
  if (pname.length() > 0) {
    output.concat(pname);
    output.concat(ASSIGN_TEXT);
  }
  output.concat(obj.value_d, Scalar::Traits::FORMAT);
  if (pname.length() > 0) output.concat(TERMINATE_TEXT);
  return sof.puts(output);
}

// Instantiates write and writeData for one element type; it is used below for all nine.
#define MSCALAR_WRITE(T)                                                                         \
  template bool MScalarMethods::write<T>(const MScalar<T, T>&, Sof&, int32_t, const SysString&); \
  template bool MScalarMethods::writeData<T>(const MScalar<T, T>&, Sof&, const SysString&)
MSCALAR_WRITE(uint8_t);
MSCALAR_WRITE(uint16_t);
MSCALAR_WRITE(uint32_t);
MSCALAR_WRITE(uint64_t);
MSCALAR_WRITE(int16_t);
MSCALAR_WRITE(int32_t);
MSCALAR_WRITE(int64_t);
MSCALAR_WRITE(float);
MSCALAR_WRITE(double);
