#include "scene/primitive/PrimitiveFactory.h"

#include "scene/primitive/Primitive.h"

namespace orvia {

PrimitiveFactory& PrimitiveFactory::Instance()
{
    static PrimitiveFactory factory;
    return factory;
}

void PrimitiveFactory::Register(int32_t typeId, Maker maker)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (maker) {
        m_makers[typeId] = maker;
    } else {
        m_makers.erase(typeId);
    }
}

bool PrimitiveFactory::HasMaker(int32_t typeId) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_makers.count(typeId) != 0;
}

std::unique_ptr<CPrimitive> PrimitiveFactory::Create(int32_t typeId, int32_t index) const
{
    Maker maker = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_makers.find(typeId);
        maker = it == m_makers.end() ? nullptr : it->second;
    }
    if (maker) {
        return maker(typeId, index);
    }
    return typeId == ptype::Group ? std::make_unique<CPrimitive>() : nullptr;
}

} // namespace orvia
