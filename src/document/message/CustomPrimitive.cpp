#include "document/message/CustomPrimitive.h"

#include "document/ports/CustomPrimitiveHost.h"
#include "platform/archive/Archive.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "scene/safety/LivenessToken.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <string>
#include <utility>

namespace {

void Fire(orvia::ICustomPrimitiveHost::ObjectEvent event, CCustomPrimitive& object)
{
    if (orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>())
        host->FireObjectEvent(event, object);
}

} // namespace

CCustomPrimitive::CCustomPrimitive(QString className)
    : CPrimitive(false), m_className(std::move(className)), m_alive(orvia::LivenessToken::Make())
{
    SetTypeId(orvia::ptype::CustomObject);
    // The plug-in object category: the object holds no frames of its own.
    SetRenderPassMask(orvia::ptype::kMaskTimelineControl);
}

void CCustomPrimitive::ApplyPropertyDefaults()
{
    if (orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>())
        host->ApplyPropertyDefaults(*this);
}

CCustomPrimitive::~CCustomPrimitive()
{
    // The plug-in hears of it while it is whole; its proxies then see it gone.
    Fire(orvia::ICustomPrimitiveHost::kObjectDestroyed, *this);
    m_alive->Detach();
}

int32_t CCustomPrimitive::GetTypeId() const
{
    int32_t classId = 0;
    const orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>();
    if (host && host->LookupClass(m_className, &classId))
        return classId;
    return CPrimitive::GetTypeId();
}

void CCustomPrimitive::FireCreated()
{
    Fire(orvia::ICustomPrimitiveHost::kObjectCreated, *this);
}

void CCustomPrimitive::FireUpdate()
{
    Fire(orvia::ICustomPrimitiveHost::kObjectUpdate, *this);
}

void CCustomPrimitive::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << orvia::Utf16ToCp1252(m_className);
    } else {
        uint32_t version = 0;
        ar >> version;
        if (version == kHotSpotVersion) {
            uint32_t first = 0;
            uint32_t second = 0;
            std::string dropped;
            ar >> first >> second >> dropped;
            m_className = QString::fromLatin1(kHotSpotClass);
        } else {
            ar >> m_className;
        }
    }
    CPrimitive::Serialize(ar);
}
