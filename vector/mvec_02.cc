// MVectorMethods: diagnose, the vector self-test's driver, for the nine
// instances; its body and the parts it runs stand in MVectorDiagnose.h.
#include "MVector.h"

#include "MVectorDiagnose.h"

#define MVECTOR_DIAGNOSE(S, T) \
  template bool MVectorMethods::diagnose<MVector<S, T>, S, T>(Integral::DEBUG);
MVECTOR_INSTANCES(MVECTOR_DIAGNOSE)
#undef MVECTOR_DIAGNOSE
