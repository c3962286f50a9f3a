#pragma once

// Small helpers shared by the scene's two node streams (the message stream
// and the node-tree stream): typed reads, the registered sections, and the
// loader's hold on a node that is being read.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"
#include "platform/messaging/LongLoadTurns.h"
#include "platform/registry/RegistryStore.h"
#include "platform/threads/StopRequest.h"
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

// The most nodes one message may hold: the setting "MESSAGE NODE LIMIT" of
// "Preference", kDefaultNodeLimit when it is missing or 0. A message over it
// is refused before its nodes are read, so that a damaged or hostile count
// never holds a load for minutes.
inline constexpr uint32_t kDefaultNodeLimit = 100000;
// The fewest bytes a node's entry takes in any stream version (the type id
// and one more field): a count the bytes left cannot hold is refused at once.
inline constexpr uint64_t kLeastEntryBytes = 8;

inline uint32_t NodeLimit()
{
    const uint32_t limit = orvia::ServiceOrDefault<CRegistryStore>().GetDword(QStringLiteral("Preference"),
                                                               QStringLiteral("MESSAGE NODE LIMIT"), kDefaultNodeLimit);
    return limit == 0 ? kDefaultNodeLimit : limit;
}

// Refuses a node count over the limit or larger than the rest of the
// stream can hold, with the reason in the exception and the log.
inline void CheckNodeCount(CArchive& ar, uint64_t count)
{
    QString reason;
    int cause = CArchiveException::genericException;
    const uint32_t limit = NodeLimit();
    const uint64_t left = ar.BytesLeft();
    if (left != UINT64_MAX && count > left / kLeastEntryBytes) {
        // The stream would end inside its nodes: said before any is read.
        cause = CArchiveException::endOfFile;
        reason = QStringLiteral("the message says it holds %1 nodes, more than its %2 bytes left can hold")
                     .arg(count)
                     .arg(left);
    } else if (count > limit) {
        reason = QStringLiteral("the message holds %1 nodes, more than the limit of %2 (setting \"MESSAGE NODE LIMIT\")")
                     .arg(count)
                     .arg(limit);
    } else {
        return;
    }
    CLogger::Instance().Log(7, "Scene", "Scene load refused: %s", reason.toUtf8().constData());
    throw CArchiveException(cause, ar.m_strFileName, reason);
}

// Ends a load the program was asked to stop (a shutdown signal) between two
// nodes.
inline void CheckNotStopped(CArchive& ar)
{
    if (IsStopRequested()) {
        CLogger::Instance().Log(3, "Scene", "Scene load stopped: Orvia is shutting down");
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                QStringLiteral("the load was stopped: Orvia is shutting down"));
    }
}

// Between two nodes of a load: the loop of a user-interface thread that
// loads turns when it is due (telnet and the signal thread's quit are
// served during a long load), then a stop request ends the load.
inline void BetweenNodes(CArchive& ar)
{
    orvia::TurnLoopDuringLoad();
    CheckNotStopped(ar);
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
