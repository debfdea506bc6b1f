// MScalarMethods: the shared bodies of the numeric scalars.
//
// Static function templates over the element type, each taking the scalar
// first: object-file input (mscl_03) and output (mscl_04), the three
// signal-processing limiters (mscl_05), each compiled once per element type.
// A value text is read through SofParser::readValue, as Boolean and String
// read theirs. Every report carries the class name of name(), "MScalar".
#pragma once

#include <cstdint>

#include "Integral.h"
#include "MScalar.h"
#include "SysString.h"

class Sof;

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

  // ---- self-test (driver in mscl_02, parts in MScalarDiagnose.h) ----
  // Each checks one scalar type and returns true, or ends the process with
  // the report of the first failed check.
  template <typename TScalar, typename TIntegral>
  static bool diagnose(Integral::DEBUG level);
  template <typename TScalar, typename TIntegral>
  static bool diagnose0(Integral::DEBUG level);
  template <typename TScalar, typename TIntegral>
  static bool diagnose1(Integral::DEBUG level);
  template <typename TScalar, typename TIntegral>
  static bool diagnose2(Integral::DEBUG level);

  // Whether the object file holds the object of that name and tag; when it
  // does, it is selected.
  static bool findObject(Sof& sof, int32_t tag, const SysString& name);
};

inline const SysString MScalarMethods::ASSIGN_TEXT{L" = "};
inline const SysString MScalarMethods::TERMINATE_TEXT{L";\n"};
