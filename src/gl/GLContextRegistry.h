#pragma once

// The process-wide render-context registry: native context handle to the
// CGLContext that owns it, so that drawing code finds the object behind the
// context current on its thread:
//
//     CGLContext* context = FindGLContext(GL(2)->GetCurrentContext());
//
// One lock guards every register, unregister and lookup; any thread may call.
// A context registers itself once its native context exists and unregisters
// before its native context is deleted, so a handle in the registry always
// belongs to a live native context. The object found is the owner's: it stays
// valid only while its owner keeps it (a context is current on one thread at
// a time, its owner's).

#include <cstddef>
#include <vector>

class CGLContext;

// The registered context of the handle, or null (also for a null handle).
CGLContext* FindGLContext(void* nativeContext);
// Enters the context under GetNativeContext(); false for a null context, a
// null handle, or a handle already registered (the existing entry stays).
bool RegisterGLContext(CGLContext* context);
// Removes the entry of GetNativeContext(); false for a null context, a null
// handle or a handle that is not registered to this context.
bool UnregisterGLContext(CGLContext* context);

namespace orvia {

// The registered handles, in handle order (tests, diagnostics).
std::vector<void*> RegisteredGLContexts();
size_t RegisteredGLContextCount();

} // namespace orvia
