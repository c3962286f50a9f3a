#pragma once

// CTransformEnablesScope: a primitive's transform enables changed for one
// measurement (translation, rotation and parent inheritance; the scale stays)
// and put back when the scope ends.

#include "scene/primitive/Primitive.h"

class CTransformEnablesScope
{
public:
    CTransformEnablesScope(CPrimitive& primitive, bool translation, bool rotation, bool inheritParent)
        : m_primitive(primitive), m_translation(primitive.GetTranslationEnabled()),
          m_scale(primitive.GetScaleEnabled()), m_rotation(primitive.GetRotationEnabled()),
          m_inherit(primitive.GetInheritParentEnabled())
    {
        primitive.SetTransformEnables(translation, m_scale, rotation, inheritParent);
    }
    ~CTransformEnablesScope() { m_primitive.SetTransformEnables(m_translation, m_scale, m_rotation, m_inherit); }
    CTransformEnablesScope(const CTransformEnablesScope&) = delete;
    CTransformEnablesScope& operator=(const CTransformEnablesScope&) = delete;

private:
    CPrimitive& m_primitive;
    bool m_translation;
    bool m_scale;
    bool m_rotation;
    bool m_inherit;
};
