#include "scene/primitive/PrimitiveFactory.h"

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <array>

namespace orvia {

namespace {

// The kinds not built yet: every id of the type table that has a class but no
// maker in this program. Built so far: 0 (the base class), 4, 17 and the data object 41
// (objects2d), 11 (text), the spline window 22 (effects), the loop, pause and clip 12 to 14, the SD mix 18,
// the ITV event 20 and the plug-in objects 26 (scene), the movies 27 (media),
// the Wavefront, 3D Studio and COLLADA meshes and the picture card 2, 3, 35 and 42, the cameras, camera target and
// lights 5 to 10, 29 and 36 to 38 (models3d), the 3D characters 1 and 3D
// templates 24 (templates3d), the object libraries' objects 30 and 32 (plugins).
constexpr std::array<PrimitiveFactory::PendingKind, 0> kPendingKinds{};

} // namespace

const PrimitiveFactory::PendingKind* PrimitiveFactory::FindPending(int32_t typeId)
{
    const auto found = std::find_if(kPendingKinds.begin(), kPendingKinds.end(),
                                    [typeId](const PendingKind& kind) { return kind.typeId == typeId; });
    return found == kPendingKinds.end() ? nullptr : &*found;
}

QString PrimitiveFactory::DescribeUnavailable(int32_t typeId)
{
    const PendingKind* pending = FindPending(typeId);
    if (!pending) {
        return QStringLiteral("type %1 names no kind of object").arg(typeId);
    }
    const QString name = QString::fromLatin1(ptype::TypeName(typeId));
    const QString what = QStringLiteral("type %1, %2").arg(typeId).arg(QString::fromLatin1(pending->className));
    return (name.isEmpty() ? QStringLiteral("An object (%1)").arg(what) : QStringLiteral("%1 (%2)").arg(name, what))
         + QStringLiteral(" is not available in this version");
}

std::unique_ptr<PrimitiveFactory> PrimitiveFactory::MakeProcessDefault()
{
    return std::unique_ptr<PrimitiveFactory>(new PrimitiveFactory());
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
