// MScalarMethods: read and readData of the nine element types.
#include "MScalarMethods.h"
#include "Sof.h"
#include "SofParser.h"

// Finds the named object's entry, then reads its whole value under DEF_PARAM as an explicit,
// non-nested parameter.
template <typename TIntegral>
bool MScalarMethods::read(MScalar<TIntegral, TIntegral>& obj, Sof& sof, int32_t tag,
                          const SysString& name) {
  if (!findObject(sof, tag, name)) return false;
  return readData(obj, sof, MScalar<TIntegral, TIntegral>::DEF_PARAM, -1, true, false);
}

template <typename TIntegral>
bool MScalarMethods::readData(MScalar<TIntegral, TIntegral>& obj, Sof& sof, const SysString& pname,
                              int32_t size, bool param, bool nested) {
  using Scalar = MScalar<TIntegral, TIntegral>;
  if (sof.isBinary()) {
    TIntegral value;
    // Binary holds the raw WIDTH bytes of the value. value_d changes only after a complete read,
    // so a short read leaves it as it was.
    if (sof.read(&value, Scalar::Traits::WIDTH, 1) != 1) {
      return Error::handle(name(), L"readData", Error::ERR_READ, FCLIB_UNIT, __LINE__,
                           Error::WARNING);
    }
    obj.value_d = value;
    return true;
  }

  SofParser parser;
  parser.setDebug(Scalar::debug_level_d);
  SysString text;
  // check_load is true, so unlike String and Boolean, a failed load fails the read here.
  if (!parser.readValue(text, sof, pname, size, param, nested, true)) {
    return Error::handle(name(), L"readData", Error::ERR_READ, FCLIB_UNIT, __LINE__,
                         Error::WARNING);
  }
  text.trim();
  // The text is trimmed first so that surrounding whitespace does not reach the parse.
  text.get(obj.value_d);
  return true;
}

// Instantiates read and readData for one element type; it is used below for all nine.
#define MSCALAR_READ(T)                                                                            \
  template bool MScalarMethods::read<T>(MScalar<T, T>&, Sof&, int32_t, const SysString&);          \
  template bool MScalarMethods::readData<T>(MScalar<T, T>&, Sof&, const SysString&, int32_t, bool, \
                                            bool)
MSCALAR_READ(uint8_t);
MSCALAR_READ(uint16_t);
MSCALAR_READ(uint32_t);
MSCALAR_READ(uint64_t);
MSCALAR_READ(int16_t);
MSCALAR_READ(int32_t);
MSCALAR_READ(int64_t);
MSCALAR_READ(float);
MSCALAR_READ(double);
