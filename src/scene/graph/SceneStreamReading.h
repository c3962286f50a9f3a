#pragma once

// Small helpers shared by the scene's two node streams (the message stream
// and the node-tree stream): typed reads, the registered sections, and the
// loader's hold on a node that is being read.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneStreamSections.h"
#include "scene/ports/TransformEvents.h"

#include <QString>

#include <cstdint>

namespace orvia::scenestream {

using orvia::archive::ReadByte;
using orvia::archive::ReadDword;

// The registered sections; a stream that needs one without an owner is
// refused with bad schema.
inline ISceneStreamSections& RequireSections(const char* section)
{
    ISceneStreamSections* sections = Service<ISceneStreamSections>();
    if (!sections) {
        CLogger::Instance().Log(7, "Scene", "The %s section of the scene stream has no owner", section);
        throw CArchiveException(CArchiveException::badSchema);
    }
    return *sections;
}

// Passes a progress text to the document's side, when one is registered.
inline void Progress(CSceneGraph& scene, ISceneStreamSections::Progress which, const QString& text)
{
    if (ISceneStreamSections* sections = Service<ISceneStreamSections>()) {
        sections->SetProgress(scene, which, text);
    }
}

// The id a loaded node asks AddLink for: its stored id, or a new one (-1)
// when the stored id is negative or so large that the ids counted after it
// would leave the 32-bit range.
inline constexpr int32_t kLargestRequestedId = 0x3FFFFFFF;
inline int32_t RequestedId(const CNode* node)
{
    const int32_t id = node->GetId();
    return id >= 0 && id <= kLargestRequestedId ? id : -1;
}

// A transformation record without a name is kept as "Default": a node's
// transformations are found by name, and an empty one names none.
inline void NameUnnamed(CTransformation& transformation)
{
    if (transformation.GetName().isEmpty()) {
        CLogger::Instance().Log(7, "Scene", "A transformation without a name is loaded as \"Default\"");
        transformation.SetName(QStringLiteral("Default"));
    }
}

// After each transformation record of a node: a node of kind 1 moves to the
// start its record gave (with its children), once.
inline void ApplyLoadedStart(CNode* node)
{
    if (node->GetKindWord() == 1 && node->GetLoadedStart() != 0) {
        node->SetStartFrame(node->GetLoadedStart(), true);
        node->SetLoadedStart(0);
    }
}

// Holds the loader's reference on a node that is being read: a node that is
// not added is destroyed when the holder goes.
class LoadingNode
{
public:
    explicit LoadingNode(CNode* node) : m_node(node) { m_node->AddRef("LoadScene"); }
    ~LoadingNode() { m_node->Release("LoadScene"); }
    LoadingNode(const LoadingNode&) = delete;
    LoadingNode& operator=(const LoadingNode&) = delete;
    CNode* get() const { return m_node; }

private:
    CNode* m_node;
};

// Takes a node that is being read out of every transform event again unless
// it joined the scene: the events must not keep a node that is destroyed.
class EventListing
{
public:
    EventListing(ITransformEvents& events, CNode* node) : m_events(events), m_node(node) {}
    ~EventListing()
    {
        if (!m_kept) {
            m_events.RemoveNodeFromAll(m_node);
        }
    }
    EventListing(const EventListing&) = delete;
    EventListing& operator=(const EventListing&) = delete;
    void Keep() { m_kept = true; }

private:
    ITransformEvents& m_events;
    CNode* m_node;
    bool m_kept = false;
};

} // namespace orvia::scenestream
