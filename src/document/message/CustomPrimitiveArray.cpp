#include "document/message/CustomPrimitiveArray.h"

#include "document/ports/CustomPrimitiveHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "scene/ports/PlayItemProperties.h"

#include <string>

namespace {

// The fewest bytes a stored object can take: its version and an empty class
// name, before the primitive base's record.
constexpr uint64_t kMinObjectBytes = sizeof(uint32_t) + 1;
// The fewest bytes of a hot-spot record: three empty texts, four corners
// and the ignored word.
constexpr uint64_t kMinHotSpotBytes = 3 + 5 * sizeof(uint32_t);

const char* const kCornerNames[] = {"HotSpot.1.X1", "HotSpot.1.Y1", "HotSpot.1.X2", "HotSpot.1.Y2"};

uint32_t ReadCount(CArchive& ar, const char* what, uint64_t minBytes)
{
    uint32_t count = 0;
    ar >> count;
    if (count > CCustomPrimitiveArray::kMaxObjects || count * minBytes > ar.BytesLeft())
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("%1 count %2").arg(QLatin1String(what)).arg(count));
    return count;
}

} // namespace

CCustomPrimitiveArray::~CCustomPrimitiveArray()
{
    RemoveAll();
}

int32_t CCustomPrimitiveArray::Add(std::unique_ptr<CCustomPrimitive> object, bool raiseCreated)
{
    const int32_t id = m_nextId++;
    CCustomPrimitive* added = object.get();
    if (added)
        added->SetId(id);
    m_objects.push_back(std::move(object));
    if (added && raiseCreated) {
        added->ApplyPropertyDefaults();
        added->FireCreated();
    }
    return id;
}

void CCustomPrimitiveArray::RemoveAll()
{
    // Taken out first: what a plug-in does while it hears of one object
    // never meets a half-emptied array.
    Objects going;
    going.swap(m_objects);
    going.clear();
}

void CCustomPrimitiveArray::NotifyCreated()
{
    NotifyAll(Event::kCreated);
}

void CCustomPrimitiveArray::NotifyUpdate()
{
    NotifyAll(Event::kUpdate);
}

void CCustomPrimitiveArray::NotifyAll(Event event)
{
    // A plug-in's method may add or remove objects: the walk goes by index
    // over the slots as they are at each step.
    for (std::size_t index = 0; index < m_objects.size(); ++index) {
        CCustomPrimitive* object = m_objects[index].get();
        if (!object)
            continue;
        if (event == Event::kCreated) {
            // A read object's properties are in place by now: the registered
            // ones it lacks join them before its plug-in hears of it.
            object->ApplyPropertyDefaults();
            object->FireCreated();
        } else
            object->FireUpdate();
    }
}

void CCustomPrimitiveArray::RemovePropertyContainer(CCustomPrimitive& object)
{
    orvia::IPropertyManager* manager = object.GetPropertyManager();
    if (manager && !object.GetPropertyKey().isEmpty())
        manager->RemoveContainer(object.GetPropertyKey(), 0);
}

CCustomPrimitive* CCustomPrimitiveArray::At(std::size_t index) const
{
    return index < m_objects.size() ? m_objects[index].get() : nullptr;
}

CCustomPrimitive* CCustomPrimitiveArray::Find(int32_t id) const
{
    for (const auto& object : m_objects) {
        if (object && object->GetId() == id)
            return object.get();
    }
    return nullptr;
}

bool CCustomPrimitiveArray::Remove(int32_t id)
{
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        if (*it && (*it)->GetId() == id) {
            std::unique_ptr<CCustomPrimitive> going = std::move(*it);
            m_objects.erase(it);
            // Its properties go with it: later saves of the message would
            // carry them on. (A load's clearing keeps them: the containers
            // the message brings may be under the same keys.)
            RemovePropertyContainer(*going);
            return true;
        }
    }
    return false;
}

std::size_t CCustomPrimitiveArray::CountObjects() const
{
    std::size_t count = 0;
    for (const auto& object : m_objects)
        count += object ? 1 : 0;
    return count;
}

void CCustomPrimitiveArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Empty slots hold nothing to store.
        ar << kArrayVersion << static_cast<uint32_t>(CountObjects());
        for (const auto& object : m_objects) {
            if (object)
                object->Serialize(ar);
        }
        return;
    }
    RemoveAll();
    uint32_t version = 0;
    ar >> version;
    const uint32_t count = ReadCount(ar, "custom object", kMinObjectBytes);
    for (uint32_t i = 0; i < count; ++i) {
        auto object = std::make_unique<CCustomPrimitive>();
        object->Serialize(ar);
        Add(std::move(object), false);
    }
}

void CCustomPrimitiveArray::LoadLegacyHotSpots(CArchive& ar)
{
    RemoveAll();
    uint32_t version = 0;
    ar >> version;
    const uint32_t count = ReadCount(ar, "hot-spot", kMinHotSpotBytes);
    const orvia::ICustomPrimitiveHost* host = orvia::Service<orvia::ICustomPrimitiveHost>();
    const bool keep = host && host->IsPluginLoaded(QString::fromLatin1(kItvEngineProgId));
    for (uint32_t i = 0; i < count; ++i)
        LoadHotSpot(ar, keep);
    if (count > 0 && !keep)
        CLogger::Instance().Log(7, "Main", "%u hot spots of an older message dropped: the ITV engine plug-in is not loaded",
                                count);
}

void CCustomPrimitiveArray::LoadHotSpot(CArchive& ar, bool keep)
{
    std::string unused;
    std::string target;
    std::string kind;
    int32_t corners[4] = {};
    uint32_t ignored = 0;
    ar >> unused >> target >> kind >> corners[0] >> corners[1] >> corners[2] >> corners[3] >> ignored;
    if (!keep)
        return;
    auto object = std::make_unique<CCustomPrimitive>(QString::fromLatin1(CCustomPrimitive::kHotSpotClass));
    const QString ns = QString::fromLatin1(kItvNamespace);
    for (int corner = 0; corner < 4; ++corner)
        object->SetPropertyValue(ns, QString::fromLatin1(kCornerNames[corner]), orvia::Variant::FromI4(corners[corner]),
                                 0);
    if (QString::fromStdString(kind).compare(QStringLiteral("HRef"), Qt::CaseInsensitive) == 0)
        object->SetPropertyValue(ns, QStringLiteral("Link.Yes.HRef"), orvia::Variant::FromString(orvia::Cp1252ToUtf16(target)), 0);
    // Its created event comes with every other object's once the message is read.
    Add(std::move(object), false);
}
