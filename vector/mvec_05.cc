// MVectorMethods: assignment from text (a delimited list, an array of texts)
// and the exchange of two vectors.
#include "MVector.h"

#include "SysChar.h"

namespace {

// Whether the text holds the delimiter twice in a row, or begins or ends with
// it. NUL as delimiter always counts as doubled.
bool misplacedDelimiter(const SysString& text, wchar_t delimiter) {
  if (delimiter == L'\0') return true;
  const wchar_t* p = text.getValue();
  const int32_t n = text.length();
  for (int32_t i = 1; i < n; i++) {
    if (p[i] == delimiter && p[i - 1] == delimiter) return true;
  }
  return n > 0 && (p[0] == delimiter || p[n - 1] == delimiter);
}

}  // namespace

template <typename TScalar, typename TIntegral>
bool MVectorMethods::assign(MVector<TScalar, TIntegral>& vector, const SysString& text,
                            wchar_t delimiter) {
  // A white-space delimiter only separates tokens, wherever it stands.
  if (!SysChar::isSpace(delimiter) && misplacedDelimiter(text, delimiter)) {
    return Error::handle(name(), L"assign", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  // The vector takes its final size at once, as growing it token by token
  // would: the first element stays, the others are new and 0, and the
  // capacity grows to exactly the count when it must. So an element whose
  // token is no number keeps what that leaves in it (0, or the old first
  // element for the readers that keep their value on failure).
  // Tokens are maximal runs of characters other than the delimiter (a run
  // of delimiters yields no empty token), each without the white space at
  // its ends.
  const int32_t count = text.countTokens(delimiter);
  if (count == 0) return vector.setLength(0, true);
  if (vector.length() > 1) vector.setLength(1, true);
  vector.setLength(count, true);

  SysString token;
  int32_t pos = 0;
  for (int32_t i = 0; text.tokenize(token, pos, delimiter); i++) {
    token.trim();
    vector.v_d[i].assign(token);
  }
  return true;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::assign(MVector<TScalar, TIntegral>& vector, const wchar_t* text,
                            wchar_t delimiter) {
  return assign(vector, SysString(text == nullptr ? SysString::NULL_STRING : text), delimiter);
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::assign(MVector<TScalar, TIntegral>& vector, int32_t count,
                            const SysString* texts) {
  if (count <= 0) {
    return Error::handle(name(), L"assign", Error::ERR_ARG, FCLIB_UNIT, __LINE__);
  }
  if (!vector.setLength(count, false)) {
    return Error::handle(name(), L"assign", Error::ERR_NOMEM, FCLIB_UNIT, __LINE__);
  }
  for (int32_t i = 0; i < count; i++) {
    if (texts[i].length() == 0) {
      vector.setLength(i, true);
      break;
    }
    vector.v_d[i].assign(texts[i]);
  }
  return vector.length() > 0;
}

template <typename TScalar, typename TIntegral>
bool MVectorMethods::swap(MVector<TScalar, TIntegral>& first, MVector<TScalar, TIntegral>& second) {
  std::swap(first.v_d, second.v_d);
  const int32_t length = first.length_d;
  const int32_t capacity = first.capacity_d;
  first.length_d = static_cast<int32_t>(second.length_d);
  first.capacity_d = static_cast<int32_t>(second.capacity_d);
  second.length_d = length;
  second.capacity_d = capacity;
  return true;
}

#define MVECTOR_TEXT(S, T)                                                         \
  template bool MVectorMethods::assign(MVector<S, T>&, const SysString&, wchar_t); \
  template bool MVectorMethods::assign(MVector<S, T>&, const wchar_t*, wchar_t);   \
  template bool MVectorMethods::assign(MVector<S, T>&, int32_t, const SysString*); \
  template bool MVectorMethods::swap(MVector<S, T>&, MVector<S, T>&);
MVECTOR_INSTANCES(MVECTOR_TEXT)
#undef MVECTOR_TEXT
