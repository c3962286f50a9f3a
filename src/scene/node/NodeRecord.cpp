// CNode's record (docs/formats/node.md): the node's own data inside a scene
// node stream, and the writer of its transformation records. The store
// writes version 10 (11 with the text-colour flag); the load reads every
// version from 1 to 11, each field gated by the version that added it.

#include "scene/node/Node.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"

#include <algorithm>
#include <vector>

namespace {

using orvia::archive::ReadByte;
using orvia::archive::ReadDword;

[[noreturn]] void Refuse(const char* format, int32_t value)
{
    CLogger::Instance().Log(7, "Scene", format, value);
    throw CArchiveException(CArchiveException::badSchema);
}

// The stored range of one transformation: the range made relative to its start.
CTransformation::FrameRange RelativeRange(const CTransformation& t, CTransformation::FrameRange range)
{
    const int32_t start = t.GetStart();
    const int32_t length = t.GetLength();
    CTransformation::FrameRange relative;
    if (range.first != -1) {
        relative.first = std::max(0, range.first - start);
    }
    if (range.last != -1) {
        const int32_t first = std::max(0, relative.first);
        relative.last = (length - std::max(0, start + length - 1 - range.last) - first) - 1;
        if (relative.last == 0) {
            relative.last = 1; // a span of one frame is written as 1
        }
    }
    return relative;
}

} // namespace

void CNode::Serialize(CArchive& ar, const int32_t* offset)
{
    if (ar.IsStoring()) {
        StoreRecord(ar, offset);
    } else {
        LoadRecord(ar);
    }
}

void CNode::StoreRecord(CArchive& ar, const int32_t* offset)
{
    const uint32_t version = m_textColourFlag ? kRecordVersionWithTextColour : kRecordVersion;
    ar << version;
    const CTransformation* active = GetActiveTransformation();
    const int32_t start = active ? active->GetStart() : 0;
    const bool absolute = offset == nullptr || *offset == -1;
    ar << static_cast<int32_t>(absolute ? start : std::max(0, start - *offset));
    ar << m_name;
    ar << static_cast<uint32_t>(GetId());
    PurgeStaleChildren();
    std::vector<int32_t> ids;
    CollectChildIds(ids, false);
    ar << static_cast<uint32_t>(ids.size());
    for (int32_t id : ids) {
        ar << static_cast<uint32_t>(id);
    }
    ar << static_cast<uint32_t>(m_editLevel) << static_cast<uint32_t>(m_secondStoredFlag ? 1 : 0);
    ar << m_label;
    ar << static_cast<uint32_t>(m_lightMask);
    ar << m_tag;
    ar << static_cast<uint8_t>(0); // reserved
    ar << static_cast<uint8_t>(m_autoFollowSettings ? 1 : 0);
    if (m_autoFollowSettings) {
        m_autoFollowSettings->Serialize(ar);
    }
    if (version == kRecordVersionWithTextColour) {
        ar << static_cast<uint8_t>(m_textColourFlag ? 1 : 0);
    }
}

void CNode::LoadRecord(CArchive& ar)
{
    const uint32_t version = ReadDword(ar);
    if (version == 0 || version > kRecordVersionWithTextColour) {
        Refuse("Node record version %d is not known", static_cast<int32_t>(version));
    }
    int32_t start = 0;
    ar >> start;
    m_loadedStart = start;
    if (version < 10) {
        std::string name;
        ar >> name;
        SetNameA(name);
    } else {
        QString name;
        ar >> name;
        SetName(name);
    }
    const int32_t id = static_cast<int32_t>(ReadDword(ar));
    SetId(id);
    m_loadedId = id;
    // Ids are read one at a time: nothing is reserved by the stored count.
    const uint32_t childCount = ReadDword(ar);
    for (uint32_t index = 0; index < childCount; ++index) {
        const int32_t childId = static_cast<int32_t>(ReadDword(ar));
        if (childId != id) {
            AddChildPlaceholder(childId);
        }
    }
    LoadRecordTail(ar, version);
    m_keysEstablished = true;
}

void CNode::LoadRecordTail(CArchive& ar, uint32_t version)
{
    if (version >= 2) {
        m_editLevel = static_cast<int32_t>(ReadDword(ar));
        m_secondStoredFlag = ReadDword(ar) != 0;
    }
    std::string label;
    if (version >= 3) {
        ar >> label;
    }
    m_label = label.empty() ? NewLabel() : label;
    if (version == 4) {
        ReadDword(ar);
        return;
    }
    if (version >= 5) {
        m_lightMask = static_cast<int32_t>(ReadDword(ar));
    }
    if (version >= 6) {
        ar >> m_tag;
    }
    if (version >= 7 && version != 9 && ReadByte(ar) != 0) {
        Refuse("Node record has a reserved byte %d", 1);
    }
    if (version >= 9 && ReadByte(ar) != 0) {
        LoadAutoFollowSettings(ar);
    }
    if (version >= 11) {
        m_textColourFlag = ReadByte(ar) != 0;
    }
}

void CNode::LoadAutoFollowSettings(CArchive& ar)
{
    // The node's settings are replaced only by a record read in full.
    auto read = std::make_unique<CAutoFollowSettings>();
    read->Serialize(ar);
    if (m_autoFollowSettings) {
        *m_autoFollowSettings = *read;
    } else {
        m_autoFollowSettings = std::move(read);
    }
    const CAutoFollowSettings& settings = *m_autoFollowSettings;
    CLogger::Instance().Log(1, "AutoFollow", "Node \"%s\" auto-follows \"%s\" by %s", m_name.toUtf8().constData(),
                            settings.referenceName.toUtf8().constData(),
                            settings.referenceKind == CAutoFollowSettings::kKindName ? "name" : "guid");
}

void CNode::SerializeTransformations(CArchive& ar, CTransformation::FrameRange range, bool all)
{
    if (!ar.IsStoring()) {
        throw CArchiveException(CArchiveException::writeOnly);
    }
    if (!all) {
        CTransformation* active = GetTransformation();
        if (active) {
            active->Serialize(ar, RelativeRange(*active, range), false);
        }
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
    std::vector<CTransformation*> list;
    QString name;
    // Bounded by the count, and stopped where the walk by name comes back
    // to a transformation it has met (it cannot pass an empty name).
    const int32_t count = GetTransformationCount();
    for (int32_t index = 0; index < count && GetNextTransformation(name); ++index) {
        CTransformation* t = FindTransformation(name);
        if (t && std::find(list.begin(), list.end(), t) != list.end()) {
            break;
        }
        if (t) {
            list.push_back(t);
        }
    }
    for (size_t index = 0; index < list.size(); ++index) {
        list[index]->Serialize(ar, RelativeRange(*list[index], range), index + 1 < list.size());
    }
}
