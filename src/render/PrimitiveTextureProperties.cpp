#include "render/PrimitiveTextureProperties.h"

#include "scene/primitive/Primitive.h"

namespace orvia {

PrimitiveTextureProperties::PrimitiveTextureProperties(CPrimitive* primitive)
    : m_primitive(primitive), m_own(dynamic_cast<const ITexturePropertySource*>(primitive))
{
}

bool PrimitiveTextureProperties::GetTextureIntProperty(int id, int surface, int texture, int defaultValue,
                                                       int* value) const
{
    if (m_own)
        return m_own->GetTextureIntProperty(id, surface, texture, defaultValue, value);
    int32_t answer = defaultValue;
    if (!m_primitive || !m_primitive->GetSurfaceInt(id, surface, texture, &answer))
        return false;
    *value = answer;
    return true;
}

bool PrimitiveTextureProperties::GetTextureBoolProperty(int id, int surface, int texture, bool defaultValue,
                                                        bool* value) const
{
    if (m_own)
        return m_own->GetTextureBoolProperty(id, surface, texture, defaultValue, value);
    bool answer = defaultValue;
    if (!m_primitive || !m_primitive->GetSurfaceBool(id, surface, texture, &answer))
        return false;
    *value = answer;
    return true;
}

bool PrimitiveTextureProperties::GetTextureFilterProperty(int id, int surface, int texture, unsigned defaultValue,
                                                          unsigned* value) const
{
    if (m_own)
        return m_own->GetTextureFilterProperty(id, surface, texture, defaultValue, value);
    int32_t answer = static_cast<int32_t>(defaultValue);
    if (!m_primitive || !m_primitive->GetSurfaceInt(id, surface, texture, &answer))
        return false;
    *value = static_cast<unsigned>(answer);
    return true;
}

bool PrimitiveTextureProperties::GetTextureDoubleProperty(int id, int surface, int texture, double defaultValue,
                                                          double* value) const
{
    if (m_own)
        return m_own->GetTextureDoubleProperty(id, surface, texture, defaultValue, value);
    double answer = defaultValue;
    if (!m_primitive || !m_primitive->GetSurfaceDouble(id, surface, texture, &answer))
        return false;
    *value = answer;
    return true;
}

} // namespace orvia
