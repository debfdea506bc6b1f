// MVectorMethods: writing vectors to object files, whole (write, writeData)
// and piece by piece (writeStart, writePartialData, writeTerminate).
#include "MScalarMethods.h"
#include "MVector.h"
#include "Sof.h"

namespace {

// Appends the element texts of the vector joined by "," to the buffer. The
// element text held in the buffer is kept to about WRITE_BUFFER characters:
// before an element that would pass the limit (never before the last one) the
// buffer is written out and emptied. False when such a write failed.
template <typename TScalar, typename TIntegral>
bool appendElements(SysString& buffer, const MVector<TScalar, TIntegral>& vector, Sof& sof) {
  static SysString text;
  const int32_t n = vector.length();
  bool written = true;
  int32_t counted = 0;
  for (int32_t i = 0; i < n; i++) {
    text.assign(static_cast<TIntegral>(vector(i)), MScalarTraits<TIntegral>::FORMAT);
    const int32_t length = text.length();
    if (counted + length + 1 > MVectorMethods::WRITE_BUFFER && i < n - 1) {
      written = sof.puts(buffer) && written;
      buffer.clear(Integral::RESET);
      counted = 0;
    }
    buffer.concat(text);
    buffer.concat(MVectorMethods::ELEMENT_DELIMITER);
    counted += length + 1;
  }
  // No delimiter after the last element.
  if (n > 0) buffer.deleteRange(buffer.length() - 1, 1);
  return written;
}

// The statement's start, the name and " = ", unless the name is empty.
void startStatement(SysString& buffer, const SysString& pname) {
  buffer.clear(Integral::RESET);
  if (pname.length() > 0) {
    buffer.concat(pname);
    buffer.concat(MScalarMethods::ASSIGN_TEXT);
  }
}

// Writes the 4-byte length where the object file stands.
bool writeLength(Sof& sof, int32_t length) {
  return MScalarMethods::writeData(Long(length), sof, Long::DEF_PARAM);
}

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::write(const MVector<TScalar, TIntegral>& vector, Sof& sof, int32_t tag,
                           const SysString& name) {
  const int32_t size = sof.isBinary() ? sofSize(vector) : -1;
  if (!sof.put(name, tag, size)) return false;
  return writeData(vector, sof, MVector<TScalar, TIntegral>::DEF_PARAM);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::writeData(const MVector<TScalar, TIntegral>& vector, Sof& sof,
                               const SysString& pname) {
  const int32_t n = vector.length();
  if (sof.isBinary()) {
    if (!writeLength(sof, n)) return false;
    return n == 0 || sof.write(vector.v_d, MScalarTraits<TIntegral>::WIDTH, n) == n;
  }
  static SysString buffer(WRITE_BUFFER);
  startStatement(buffer, pname);
  bool written = appendElements(buffer, vector, sof);
  if (pname.length() > 0) buffer.concat(MScalarMethods::TERMINATE_TEXT);
  return sof.puts(buffer) && written;
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::writeStart(const MVector<TScalar, TIntegral>&, Sof& sof,
                                   const SysString& pname) {
  const int32_t start_pos = sof.tell();
  sof.setPartialWrite(true);
  if (sof.isBinary()) {
    // The length is a placeholder until writeTerminate knows the count.
    sof.resize(sof.getObjectSize() + MScalarTraits<int32_t>::WIDTH);
    if (!writeLength(sof, 0)) {
      Error::handle(name(), L"writeStart", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
    return start_pos;
  }
  static SysString buffer;
  startStatement(buffer, pname);
  if (!sof.puts(buffer)) Error::handle(name(), L"writeStart", Error::ERR_IO, FCLIB_UNIT, __LINE__);
  return start_pos;
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::writePartialData(const MVector<TScalar, TIntegral>& vector, Sof& sof,
                                         int32_t& count) {
  if (!sof.getPartialWrite()) {
    Error::handle(name(), L"writePartialData", ERR, FCLIB_UNIT, __LINE__);
    return 0;
  }
  const int32_t n = vector.length();
  if (n == 0) return 1;
  if (sof.isBinary()) {
    sof.resize(sof.getObjectSize() + n * MScalarTraits<TIntegral>::WIDTH);
    if (sof.write(vector.v_d, MScalarTraits<TIntegral>::WIDTH, n) != n) return 0;
  } else {
    // One line per chunk, every chunk after the first led by ", ".
    static SysString buffer(WRITE_BUFFER);
    buffer.clear(Integral::RESET);
    if (count > 0) buffer.concat(CHUNK_SEPARATOR);
    bool written = appendElements(buffer, vector, sof);
    buffer.concat(CHUNK_END);
    if (!(sof.puts(buffer) && written)) return 0;
  }
  count += n;
  return 1;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::writeTerminate(const MVector<TScalar, TIntegral>&, Sof& sof, int32_t start_pos,
                                    int32_t count, const SysString& pname) {
  bool written = true;
  if (sof.isBinary()) {
    const int32_t position = sof.tell();
    written = sof.seek(start_pos, File::SET);
    if (!writeLength(sof, count)) {
      return Error::handle(name(), L"writeTerminate", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    }
    written = sof.seek(position, File::SET) && written;
  } else if (pname.length() > 0) {
    static const SysString terminator(MScalarMethods::TERMINATE_TEXT);
    written = sof.puts(terminator);
  }
  sof.setPartialWrite(false);
  return written;
}

#define MVECTOR_WRITE(S, T)                                                                   \
  template bool MVectorMethods::write(const MVector<S, T>&, Sof&, int32_t, const SysString&); \
  template bool MVectorMethods::writeData(const MVector<S, T>&, Sof&, const SysString&);      \
  template int32_t MVectorMethods::writeStart(const MVector<S, T>&, Sof&, const SysString&);  \
  template int32_t MVectorMethods::writePartialData(const MVector<S, T>&, Sof&, int32_t&);    \
  template bool MVectorMethods::writeTerminate(const MVector<S, T>&, Sof&, int32_t, int32_t,  \
                                               const SysString&);
MVECTOR_INSTANCES(MVECTOR_WRITE)
#undef MVECTOR_WRITE
