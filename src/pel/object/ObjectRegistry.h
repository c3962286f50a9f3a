#pragma once

// The process-wide record of live pel objects: every CObject alive while the
// registry is enabled, listed in address order by DumpObjects, and the
// per-class instance counts derived from it. The registry lock is always taken
// before the class-statistics lock.

#include "pel/object/WideString.h"

namespace orvia::pel {

class CObject;
class IStream;

bool IsRegistryEnabled();
// Adds or removes an object by hand (only while enabled).
void RegisterObject(CObject* object, bool add);
void DumpObjects(IStream* stream);
// Recounts the classes of the live objects, at most once every 10 seconds.
void RefreshClassStatistics();
void GetClassNames(WString& names);
// The live count of a class, or -1 for an unknown class or a null name.
long GetInstanceCount(const WChar* className);
void DumpClassInstances(IStream* stream);
// Lets the next refresh recount at once (tests and diagnostics).
void ExpireClassStatistics();

} // namespace orvia::pel
