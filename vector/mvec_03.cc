// MVectorMethods: reading vectors from object files, whole (read, readData)
// and piece by piece (readStart, readPartialData).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Console.h"
#include "MScalarMethods.h"
#include "MVector.h"
#include "Sof.h"
#include "SofParser.h"
#include "String.h"

namespace {

// Copies the vector class's debug level into the parser and sets its modes;
// the name of the parameter to look up (the implicit one without `param`).
template <typename TScalar, typename TIntegral>
const SysString& setUpParser(SofParser& parser, const SysString& pname, bool param, bool nested) {
  parser.setDebug(MVector<TScalar, TIntegral>::debug_level_d);
  if (!param) parser.setImplicitParam();
  if (nested) parser.setNest(true);
  return param ? pname : SofParser::IMPLICIT_PARAM;
}

// The number of entries of the loaded parameter; -1 when it is absent.
int32_t entryCount(SofParser& parser, const SysString& pname) {
  // One index node stands for the whole value, one for each entry.
  return parser.index_d.getCount(parser.index_d.getRoot(), parser.table_d.getIndex(pname)) - 1;
}

// "<text><count>: <pname>" on the console at DETAILED and above.
template <typename TScalar, typename TIntegral>
void showCount(const SysString& text, int32_t count, const SysString& pname) {
  if (MVector<TScalar, TIntegral>::debug_level_d < Integral::DETAILED) return;
  SysString line(text);
  line.concat(count, SysString::DEF_FMT_LONG);
  line.concat(MVectorMethods::LENGTH_NAME_SEP);
  line.concat(pname);
  Console::put(line);
}

// The 4-byte length where the object file stands.
bool readLength(Sof& sof, int32_t& length) {
  Long value;
  if (!MScalarMethods::readData(value, sof, Long::DEF_PARAM, -1, true, false)) return false;
  length = value;
  return true;
}

// Refuses a whole read of `count` elements of `width` bytes when the object
// holds fewer from where the object file stands: a stored length that
// promises more is corrupt and is refused before anything is allocated.
void checkRoom(Sof& sof, int32_t count, int32_t width, const wchar_t* method) {
  const int64_t left = int64_t{sof.getObjectSize()} - sof.tell();
  if (int64_t{count} * width > left) {
    Error::handle(MVectorMethods::name(), method, Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
}

// Reads `count` raw elements into the array in one transfer. When it falls
// short the next element is asked for alone, as an element-by-element read
// would: past the object's end the object file refuses it (a fatal report of
// its own); a file that ends early is warning 7.
template <typename TScalar, typename TIntegral>
bool readElements(TScalar* elements, Sof& sof, int32_t count, const wchar_t* method) {
  constexpr int32_t width = MScalarTraits<TIntegral>::WIDTH;
  if (count == 0) return true;
  const int32_t n = sof.read(elements, width, count);
  if (n == count) return true;
  if (n >= 0 && sof.read(elements + n, width, 1) < 0) return false;
  return Error::handle(MVectorMethods::name(), method, Error::ERR_READ, FCLIB_UNIT, __LINE__,
                       Error::WARNING);
}

// Reads entries first to first + count - 1 of the parameter into elements
// 0 to count - 1, `chunk` entries per parser read. Entry k of a chunk always
// lands in the element of its own index: entries are split at every ",", an empty entry
// or one that is no number gives 0. At ALL the chunk text is shown before
// (whole reads, the previous chunk) or after (partial reads) each fetch.
template <typename TScalar, typename TIntegral>
bool readEntries(MVector<TScalar, TIntegral>& vector, Sof& sof, SofParser& parser,
                 const SysString& pname, int32_t first, int32_t count, int32_t chunk,
                 bool show_before) {
  const bool show = MVector<TScalar, TIntegral>::debug_level_d >= Integral::ALL;
  String buffer;
  SysString token;
  std::vector<wchar_t> text;
  for (int32_t done = 0; done < count; done += chunk) {
    const int32_t n = std::min(chunk, count - done);
    if (show && show_before) buffer.debug(MVectorMethods::DATA_LABEL);
    const int32_t span = parser.getEntry(sof, pname, first + done, n);
    if (!parser.read(buffer, sof, span)) return false;
    if (show && !show_before) buffer.debug(MVectorMethods::DATA_LABEL);

    // Each entry cut off in place and read as a number (the reader skips the
    // blanks in front and stops at those behind).
    text.assign(buffer.getValue(), buffer.getValue() + buffer.length() + 1);
    wchar_t* entry = text.data();
    for (int32_t k = 0; k < n; k++) {
      wchar_t* end = entry;
      while (*end != L'\0' && *end != MVectorMethods::ELEMENT_DELIMITER) end++;
      const bool last = *end == L'\0';
      *end = L'\0';
      TIntegral value = 0;
      token.assign(entry);
      token.get(value);
      vector(done + k) = value;
      entry = last ? end : end + 1;
    }
  }
  return true;
}

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::read(MVector<TScalar, TIntegral>& vector, Sof& sof, int32_t tag,
                          const SysString& name) {
  if (!sof.find(sof.getSymbolTable().getIndex(name), tag)) return false;
  return readData(vector, sof, MVector<TScalar, TIntegral>::DEF_PARAM, -1, true, true);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::readData(MVector<TScalar, TIntegral>& vector, Sof& sof, const SysString& pname,
                              int32_t size, bool param, bool nested) {
  if (sof.isBinary()) {
    int32_t n = 0;
    if (!readLength(sof, n)) return false;
    if (n <= 0) return vector.setLength(0, true);
    checkRoom(sof, n, MScalarTraits<TIntegral>::WIDTH, L"readData");
    vector.setLength(n, false);
    return readElements<TScalar, TIntegral>(vector.v_d, sof, n, L"readData");
  }

  SofParser parser;
  const SysString& looked_up = setUpParser<TScalar, TIntegral>(parser, pname, param, nested);
  if (!parser.load(sof, size)) return false;
  const int32_t n = entryCount(parser, looked_up);
  showCount<TScalar, TIntegral>(READ_LENGTH_TEXT, n, looked_up);
  // An absent parameter is no vector; an empty value is the empty one.
  if (n < 0) return false;
  if (!vector.setLength(n, true)) {
    return Error::handle(name(), L"readData", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  return readEntries(vector, sof, parser, looked_up, 0, n, READ_CHUNK, true);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::readStart(MVector<TScalar, TIntegral>& vector, Sof& sof, SofParser& parser,
                               const SysString& pname, int32_t size, bool param, bool nested) {
  if (!vector.setLength(0, true)) {
    return Error::handle(name(), L"readStart", Error::ERR_MEM, FCLIB_UNIT, __LINE__);
  }
  if (sof.isBinary()) return true;
  setUpParser<TScalar, TIntegral>(parser, pname, param, nested);
  return parser.load(sof, size);
}

template <typename TScalar, typename TIntegral>
int32_t MVectorMethods::readPartialData(MVector<TScalar, TIntegral>& vector, Sof& sof,
                                        SofParser& parser, int32_t start_pos, int32_t num_elem,
                                        const SysString& pname, int32_t, bool param, bool) {
  if (num_elem <= 0) {
    vector.setLength(0, true);
    return 0;
  }
  if (start_pos < 0) {
    Error::handle(name(), L"readPartialData", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
    return 0;
  }
  vector.assign(num_elem, TIntegral(0));
  if (!param) parser.setImplicitParam();
  const SysString& looked_up = param ? pname : SofParser::IMPLICIT_PARAM;

  int32_t stored = 0;
  if (sof.isBinary()) {
    if (!readLength(sof, stored)) return 0;
  } else {
    stored = entryCount(parser, looked_up);
    showCount<TScalar, TIntegral>(FULL_LENGTH_TEXT, stored, looked_up);
  }
  if (stored <= 0 || start_pos > stored) return 0;
  const int32_t count = std::min(num_elem, stored - start_pos);
  if (!vector.setLength(count, true)) {
    Error::handle(name(), L"readPartialData", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
    return 0;
  }

  if (sof.isBinary()) {
    // The object file clamps the seek to the object's end; so does this.
    const int64_t skip = int64_t{start_pos} * MScalarTraits<TIntegral>::WIDTH;
    if (!sof.seek(static_cast<int32_t>(std::min<int64_t>(skip, INT32_MAX)), File::CUR)) return 0;
    return readElements<TScalar, TIntegral>(vector.v_d, sof, count, L"readPartialData") ? count : 0;
  }
  return readEntries(vector, sof, parser, looked_up, start_pos, count, PARTIAL_READ_CHUNK, false)
             ? count
             : 0;
}

#define MVECTOR_READ(S, T)                                                                      \
  template bool MVectorMethods::read(MVector<S, T>&, Sof&, int32_t, const SysString&);          \
  template bool MVectorMethods::readData(MVector<S, T>&, Sof&, const SysString&, int32_t, bool, \
                                         bool);                                                 \
  template bool MVectorMethods::readStart(MVector<S, T>&, Sof&, SofParser&, const SysString&,   \
                                          int32_t, bool, bool);                                 \
  template int32_t MVectorMethods::readPartialData(                                             \
      MVector<S, T>&, Sof&, SofParser&, int32_t, int32_t, const SysString&, int32_t, bool, bool);
MVECTOR_INSTANCES(MVECTOR_READ)
#undef MVECTOR_READ
