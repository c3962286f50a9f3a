// CTransformEventMgr: the set of transitions as the scene setting
// "_TransformEventMgrBlob", an array of bytes in the archive layout of
// docs/formats/transition-events.md.

#include "document/transformevents/TransformEventMgr.h"

#include "core/strings/StringConversions.h"
#include "document/transformevents/TransformEvent.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"

namespace {

const QString kBlobKey = QStringLiteral("_TransformEventMgrBlob");

// One entry as read, before anything is applied.
struct StoredEntry
{
    QString name;
    std::unique_ptr<CTransformEvent> event;
};

// The bytes of a VARIANT array of bytes; false for anything else.
bool BytesOf(const orvia::Variant& value, std::vector<uint8_t>& bytes)
{
    if (!value.IsArray())
        return false;
    bytes.clear();
    for (const orvia::Variant& element : value.Array()) {
        if (element.Type() != orvia::VT_UI1)
            return false;
        bytes.push_back(static_cast<uint8_t>(element.UInt64()));
    }
    return true;
}

orvia::Variant VariantOf(const std::vector<uint8_t>& bytes)
{
    std::vector<orvia::Variant> elements;
    elements.reserve(bytes.size());
    for (uint8_t byte : bytes)
        elements.push_back(orvia::Variant::FromUI1(byte));
    // An array of bytes (not of variants): the form the property block
    // carries, so that the set survives the message file.
    return orvia::Variant::FromTypedArray(orvia::VT_UI1, std::move(elements));
}

} // namespace

std::vector<uint8_t> CTransformEventMgr::StoreBlob() const
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        ar << kBlobVersion << static_cast<uint32_t>(m_events.size()) << Key(m_playName);
        for (const auto& [name, event] : m_events) {
            ar << name << static_cast<uint32_t>(event ? 1 : 0);
            if (event)
                event->Serialize(ar);
        }
        ar.Close();
    }
    const std::span<const uint8_t> data = file.GetData();
    return {data.begin(), data.end()};
}

void CTransformEventMgr::LoadBlob(std::span<const uint8_t> bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    uint32_t version = 0;
    uint32_t count = 0;
    ar >> version;
    if (version > kBlobVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("transition set version %1").arg(version));
    ar >> count;
    QString playName = QStringLiteral("Play");
    if (version >= 2)
        ar >> playName;
    // The whole set is read before the current one is replaced: a damaged
    // blob leaves the scene's transitions as they were.
    std::vector<StoredEntry> entries;
    for (uint32_t index = 0; index < count; ++index) {
        StoredEntry entry;
        uint32_t present = 0;
        ar >> entry.name >> present;
        // Names are narrow text: the name is kept as its narrow form reads
        // back, and one that has no such form (empty, or cut at a NUL) is refused.
        entry.name = AnsiToWide(Key(entry.name));
        if (entry.name.isEmpty() || entry.name.contains(QChar(0)))
            throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                    QStringLiteral("a transition without a usable name"));
        if (present != 0) {
            entry.event = std::make_unique<CTransformEvent>(entry.name);
            entry.event->Serialize(ar);
        }
        entries.push_back(std::move(entry));
    }
    std::vector<CTransformEvent*> wired;
    {
        std::lock_guard<std::recursive_mutex> guard(m_eventsLock);
        m_playName = playName;
        for (StoredEntry& entry : entries) {
            std::unique_ptr<CTransformEvent>& slot = m_events[Key(entry.name)];
            if (!entry.event) {
                continue;
            }
            if (slot) {
                // The nodes already listed (the scene's stream lists them
                // while it loads) keep their membership; the record's
                // settings are taken over.
                slot->SetHotKey(entry.event->GetHotKey());
                slot->SetGPI(entry.event->GetGPI());
                slot->SetVisible(entry.event->IsVisible());
                slot->SetNoReactivation(entry.event->GetNoReactivation());
            } else {
                slot = std::move(entry.event);
            }
            wired.push_back(slot.get());
        }
        RefreshSpecialsLocked();
    }
    for (CTransformEvent* event : wired) {
        if (event->GetGPI() != -1)
            event->AssignGPI(m_scene);
    }
}

void CTransformEventMgr::SaveToScene(CSceneGraph& scene)
{
    scene.SetSceneSetting(kBlobKey, VariantOf(StoreBlob()));
}

void CTransformEventMgr::LoadFromScene(CSceneGraph& scene)
{
    orvia::Variant value;
    std::vector<uint8_t> bytes;
    if (!scene.GetSceneSetting(kBlobKey, &value) || !BytesOf(value, bytes) || bytes.empty()) {
        RefreshSpecialEvents(false);
        return;
    }
    LoadBlob(bytes);
}
