// The record of a hot spot and of its reactions (each behind its kind).

#include "touch/hotspots/HotSpot.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"
#include "scene/node/Node.h"
#include "touch/reactions/ReactionFactory.h"
#include "transitions/reactions/Reaction.h"

namespace orvia::touch {

namespace {

constexpr int32_t kExtentsSinceVersion = 2;
constexpr int32_t kGesturesSinceVersion = 3;
constexpr int32_t kOffsetSinceVersion = 4;
constexpr uint8_t kGestureMarker = 1;

void WriteByteFlag(CArchive& ar, bool on)
{
    ar << static_cast<uint8_t>(on ? 1 : 0);
}

bool ReadByteFlag(CArchive& ar)
{
    uint8_t value = 0;
    ar >> value;
    return value != 0;
}

} // namespace

void CHotSpot::Serialize(CArchive& ar)
{
    std::lock_guard lock(m_lock);
    if (ar.IsStoring()) {
        ar << kVersion;
        WriteByteFlag(ar, m_followNode);
        // A hot spot that follows its node keeps its rectangle with the node's
        // reference offset added, which a read adds again: the record holds it
        // without the offset, so that every save reads back to the same place.
        const float dx = m_followNode ? static_cast<float>(m_offset.x()) : 0.0f;
        const float dy = m_followNode ? static_cast<float>(m_offset.y()) : 0.0f;
        ar << (m_user.x1 - dx) << (m_user.y1 - dy) << (m_user.x2 - dx) << (m_user.y2 - dy);
        ar << static_cast<int32_t>(m_reactions.size());
        for (const Held& held : m_reactions) {
            ar << held.reaction->GetKind();
            held.reaction->Serialize(ar);
        }
        WriteByteFlag(ar, m_useNodeExtents);
        ar << m_extents.x1 << m_extents.y1 << m_extents.x2 << m_extents.y2;
        ar << kGestureMarker << static_cast<int32_t>(m_gestures.size());
        for (bool on : m_gestures)
            WriteByteFlag(ar, on);
        ar << static_cast<float>(m_offset.x()) << static_cast<float>(m_offset.y());
        return;
    }

    int32_t version = 0;
    ar >> version;
    m_followNode = ReadByteFlag(ar);
    ar >> m_user.x1 >> m_user.y1 >> m_user.x2 >> m_user.y2;
    uint32_t count = 0;
    ar >> count;
    CSceneGraph* scene = m_node ? m_node->GetScene() : nullptr;
    // Each reaction is at least its kind's four bytes: a count larger than
    // the data ends in the archive's end-of-file exception.
    for (uint32_t i = 0; i < count; ++i) {
        int32_t kind = 0;
        ar >> kind;
        std::unique_ptr<CReaction> reaction = CreateReaction(kind, scene);
        if (!reaction) {
            CLogger::Instance().Log(7, "Primitive Load", "Unknown reaction type %d for hot spot", kind);
            throw CArchiveException(CArchiveException::badSchema, QString(),
                                    QStringLiteral("Unknown reaction type %1 for hot spot").arg(kind));
        }
        CReaction& body = *reaction;
        AppendLocked(std::move(reaction));
        body.Serialize(ar);
    }
    if (version >= kExtentsSinceVersion) {
        m_useNodeExtents = ReadByteFlag(ar);
        ar >> m_extents.x1 >> m_extents.y1 >> m_extents.x2 >> m_extents.y2;
        if (m_useNodeExtents)
            m_followNode = false;
    }
    if (version >= kGesturesSinceVersion) {
        uint8_t marker = 0;
        ar >> marker;
        uint32_t flags = 0;
        ar >> flags;
        // Flags past the table are read and dropped: nothing names them.
        for (uint32_t i = 0; i < flags; ++i) {
            const bool on = ReadByteFlag(ar);
            if (i < m_gestures.size())
                m_gestures[i] = on;
        }
        RecomputeSelectLocked();
    }
    if (version <= kVersion)
        m_dirty = true;
    if (version >= kOffsetSinceVersion) {
        float x = 0;
        float y = 0;
        ar >> x >> y;
        m_offset = QPointF(x, y);
        if (m_followNode) {
            m_user.x1 += x;
            m_user.x2 += x;
            m_user.y1 += y;
            m_user.y2 += y;
        }
    }
}

} // namespace orvia::touch
