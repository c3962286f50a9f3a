#pragma once

// CPrimitiveLockGuard: holds a primitive's own lock (CPrimitive::Lock, a
// recursive lock) for one scope, also when the scope is left by an exception.

#include "scene/primitive/Primitive.h"

class CPrimitiveLockGuard
{
public:
    explicit CPrimitiveLockGuard(CPrimitive& primitive) : m_primitive(primitive) { m_primitive.Lock(); }
    ~CPrimitiveLockGuard() { m_primitive.Unlock(); }
    CPrimitiveLockGuard(const CPrimitiveLockGuard&) = delete;
    CPrimitiveLockGuard& operator=(const CPrimitiveLockGuard&) = delete;

private:
    CPrimitive& m_primitive;
};
