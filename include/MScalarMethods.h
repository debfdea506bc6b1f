// MScalarMethods: the shared bodies of the numeric scalars.
//
// Static function templates over the element type, each taking the scalar
// first: object-file input (mscl_03) and output (mscl_04), the three
// signal-processing limiters (mscl_05), each compiled once per element type.
// The reading of a value text through a parameter parser is shared with
// Boolean and String (mscl_06). Every report carries the class name of
// name(), "MScalar".
#pragma once

#include <cstdint>

#include "Integral.h"
#include "MScalar.h"
#include "SysString.h"

class Sof;
class SofParser;

class MScalarMethods {
 public:
  // The pieces of a text statement "name = value;\n".
  static const SysString ASSIGN_TEXT;
  static const SysString TERMINATE_TEXT;

  MScalarMethods() = delete;

  // The class name of every report: that of the 32-bit instance.
  static const SysString& name();

  // ---- object files ----
  // The object of that name and tag, read whole under DEF_PARAM; false
  // without a report when there is none.
  template <typename TIntegral>
  static bool read(MScalar<TIntegral, TIntegral>& obj, Sof& sof, int32_t tag,
                   const SysString& name);
  // A raw value (binary) or a parameter's value text (text). A failed read is
  // warning 7; a text that is no number is no failure.
  template <typename TIntegral>
  static bool readData(MScalar<TIntegral, TIntegral>& obj, Sof& sof, const SysString& pname,
                       int32_t size, bool param, bool nested);
  template <typename TIntegral>
  static bool write(const MScalar<TIntegral, TIntegral>& obj, Sof& sof, int32_t tag,
                    const SysString& name);
  // "pname = value;\n" (or the bare value without a name) in text files, the
  // raw value in binary ones; a binary Float or Double NaN is warning 62.
  template <typename TIntegral>
  static bool writeData(const MScalar<TIntegral, TIntegral>& obj, Sof& sof, const SysString& pname);

  // ---- limiters ----
  template <typename TIntegral>
  static TIntegral limit(MScalar<TIntegral, TIntegral>& obj, TIntegral min, TIntegral max,
                         TIntegral input);
  template <typename TIntegral>
  static TIntegral limitMag(MScalar<TIntegral, TIntegral>& obj, TIntegral thresh, TIntegral output,
                            TIntegral input);
  template <typename TIntegral>
  static TIntegral centerClip(MScalar<TIntegral, TIntegral>& obj, TIntegral min, TIntegral max,
                              TIntegral input);

  // ---- shared with every class that reads itself through a parser ----
  // Whether the object file holds the object of that name and tag; when it
  // does, it is selected.
  static bool findObject(Sof& sof, int32_t tag, const SysString& name);

  // The step of a text read that failed.
  enum READ_STEP : int32_t { READ_OK = 0, LOAD_FAILED, READ_FAILED };
  // Reads the value text of parameter `pname` of a text object through a
  // local parser at debug level `level`: the whole object when size is
  // negative (the object is loaded and the entry looked up), else size
  // characters at the current position. Without `param` the whole text is the
  // value of the implicit parameter; `nested` reads an object wrapped in a
  // block. With `stop_on_load` a failed load ends the read; otherwise the read
  // goes on whatever the load gave.
  static READ_STEP readText(SysString& value, Sof& sof, const SysString& pname, int32_t size,
                            bool param, bool nested, Integral::DEBUG level, bool stop_on_load);
};

inline const SysString MScalarMethods::ASSIGN_TEXT{L" = "};
inline const SysString MScalarMethods::TERMINATE_TEXT{L";\n"};
