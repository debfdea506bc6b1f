// MScalar: text, debug line, object-file forwarding and the nine instances.
#include "Console.h"
#include "MScalar.h"
#include "MScalarMethods.h"

template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::get(SysString& text) const {
  if (!text.assign(value_d, Traits::FORMAT)) {
    return Error::handle(CLASS_NAME, L"get", ERR_STRING, "MScalar", __LINE__);
  }
  return true;
}

template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::debugAs(const SysString& cname, const wchar_t* message) const {
  SysString value;
  value.assign(value_d, Traits::FORMAT);
  SysString line;
  line.debugStr(cname, message, L"value_d", value);
  Console::put(line);
  return true;
}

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

template class MScalar<uint8_t, uint8_t>;
template class MScalar<uint16_t, uint16_t>;
template class MScalar<uint32_t, uint32_t>;
template class MScalar<uint64_t, uint64_t>;
template class MScalar<int16_t, int16_t>;
template class MScalar<int32_t, int32_t>;
template class MScalar<int64_t, int64_t>;
template class MScalar<float, float>;
template class MScalar<double, double>;
