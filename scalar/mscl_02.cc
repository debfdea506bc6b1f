// MScalarMethods: the self-test driver and MScalar::diagnose of the nine instances.
#include "MScalar.h"
#include "MScalarDiagnose.h"

// Runs the three diagnose stages in order. Only the verbose levels print the start and pass
// banners and indent between them.
template <typename TScalar, typename TIntegral>
bool MScalarMethods::diagnose(Integral::DEBUG level) {
  using S = MScalarDiagnoseSupport;
  if (S::verbose(level)) {
    SysString line(S::DIAGNOSING);
    line.concat(name());
    line.concat(S::DIAGNOSING_END);
    Console::put(line);
    Console::cons_d.increaseIndention();
  }

  // A failed check ends the process; the results need no look.
  diagnose0<TScalar, TIntegral>(level);
  diagnose1<TScalar, TIntegral>(level);
  diagnose2<TScalar, TIntegral>(level);

  // Indentation was raised only on the verbose path, so the quiet path has nothing to undo.
  if (!S::verbose(level)) return true;
  Console::cons_d.decreaseIndention();
  SysString line(S::PASSED);
  line.concat(name());
  line.concat(S::PASSED_END);
  Console::put(line);
  return true;
}

// Passes the instance's own type as TScalar, so the stages test this exact instantiation.
template <typename TIntegral, typename TSize>
bool MScalar<TIntegral, TSize>::diagnose(Integral::DEBUG level) {
  return MScalarMethods::diagnose<MScalar, TIntegral>(level);
}

// The nine instantiations match those of the class in mscl_00.cc.
template bool MScalar<uint8_t, uint8_t>::diagnose(Integral::DEBUG);
template bool MScalar<uint16_t, uint16_t>::diagnose(Integral::DEBUG);
template bool MScalar<uint32_t, uint32_t>::diagnose(Integral::DEBUG);
template bool MScalar<uint64_t, uint64_t>::diagnose(Integral::DEBUG);
template bool MScalar<int16_t, int16_t>::diagnose(Integral::DEBUG);
template bool MScalar<int32_t, int32_t>::diagnose(Integral::DEBUG);
template bool MScalar<int64_t, int64_t>::diagnose(Integral::DEBUG);
template bool MScalar<float, float>::diagnose(Integral::DEBUG);
template bool MScalar<double, double>::diagnose(Integral::DEBUG);
