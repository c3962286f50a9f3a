#pragma once

// CTemplateDataList: the template fields of one scene as records
// (CTemplateData), in a fixed order. It owns its records.
//
// Build collects them: flat in node-id order (mode 1), as a tree from the
// top-level nodes (mode 2, which leaves a 3D template's own nodes out), or
// as the scene's auto-follow list (mode 3: the nodes that follow another,
// children before their parents, then references before their followers).
// Filter 1 takes only objects flagged for external update, any other filter
// those flagged for external or remote update. With a message path, the
// fields that take external updates are reported through the installed
// orvia::ITemplateFieldReport (the remote interface's request for external
// data), under a header given once per build.
//
// Auto-follow: applying an entry applies its reference's entry first; two
// entries that refer to each other are logged on "AutoFollow" ("Recursion
// between \"%s\" and \"%s\"", level 7) and not followed round again. Records
// keep their node's liveness token and are used only while the node lives
// and its scene still holds it, so a node removed between a build and a use
// is passed over. The owning scene guards its list with its auto-follow lock.
//
// Positions are indices from the head; -1 stands for "none" (and, as the
// `after` argument of the finds, for "from the head").

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CLegacyRowBased;
class CNode;
class CPrimitive;
class CSceneGraph;
class CTemplateData;

namespace orvia {
class ITemplateFieldRole;
} // namespace orvia

class CTemplateDataList
{
public:
    // Build modes.
    static constexpr int32_t kFlat = 1;
    static constexpr int32_t kTree = 2;
    static constexpr int32_t kReferencesFirst = 3;
    // Build filter that takes only objects flagged for external update.
    static constexpr int32_t kExternalOnly = 1;

    CTemplateDataList();
    ~CTemplateDataList();
    CTemplateDataList(const CTemplateDataList&) = delete;
    CTemplateDataList& operator=(const CTemplateDataList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(m_records.size()); }
    // The record at the position, or null.
    CTemplateData* GetAt(int32_t position) const;
    // Deletes every record and forgets that an auto-follow field was added.
    void DeleteAll();

    // Inserts by index, ascending, every negative index at the tail; a new
    // record goes before records with an equal index. False for null.
    bool InsertSorted(std::unique_ptr<CTemplateData> record);
    // A 2D field of the window (its owner node; no node without a window),
    // sorted or at the tail. A null field adds nothing and still succeeds.
    bool AddTemplateField(orvia::ITemplateFieldRole* field, CPrimitive* window, bool sorted);
    // A whole object: sorted by its template number, or at the tail keyed
    // by its node's id. False only for null.
    bool AddPrimitive(CPrimitive* primitive, bool sorted);
    // Empties the list and collects the scene's fields (see above); the
    // number of fields reported for external update.
    int32_t Build(CSceneGraph& scene, int32_t filter, int32_t mode, const QString* messagePath = nullptr,
                  const QString* messageText = nullptr);
    // Deletes the records of the node (or of its primitive); how many.
    int32_t RemoveNode(const CNode* node);
    int32_t FindNode(const CNode* node, int32_t after = -1) const;
    // The first record after `after` whose node (or primitive's owner node)
    // has exactly that name; an empty name finds nothing.
    int32_t FindByName(const QString& name, int32_t after = -1) const;
    // The first record after `after` that belongs to a descendant of the
    // node, child by child, descending only where the child's object allows.
    int32_t FindDescendantEntry(const CNode* node, int32_t after = -1) const;
    // Moves references before their followers (a descendant's record
    // stands for a reference without one of its own); whether anything moved.
    bool SortByFollowTarget();
    // The values of the scene's objects that take remote updates, for a
    // template data message: from the tail of a tree or flat build to its
    // head, a value and a name each, and one "0" at the head of `kinds` per
    // value. A file that is missing gives " ". False when nothing was found.
    // With `sources`, the object each value is of (a movie's value is of the
    // movie) goes there, one per value.
    bool CollectUpdateValues(CSceneGraph& scene, QStringList& values, QStringList& names, QStringList& kinds,
                             int32_t mode, std::vector<CPrimitive*>* sources = nullptr);
    // A 2D field that follows others was added.
    bool HasAutoFollowFields() const { return m_autoFollow; }

    // --- the scene's auto-follow list ---------------------------------------
    // Build (scene, 0, mode) for the auto-follow mode.
    void BuildFromScene(CSceneGraph& scene, int32_t mode);
    // Applies every entry at the frame (relative to the nodes' "Default"
    // transformation); false when one failed. `again` tells whether the
    // order could not be settled (a recursion) and another pass may help.
    bool ApplyAll(int32_t frame, bool* again);
    // Applies the node's entry (its references first) and then those of
    // its followers, one after
    // the other; the walk ends at a follower without an entry and at a
    // cycle of follower links (a damaged file may hold one).
    bool ApplyFromAlongFollowers(const CNode* node, int32_t frame);
    // The live nodes of the entries, in list order.
    std::vector<CNode*> GetNodes() const;
    // The same into `nodes` (emptied first; its storage is kept).
    void CollectNodes(std::vector<CNode*>* nodes) const;
    // Deletes the node's entries.
    void Remove(const CNode* node) { RemoveNode(node); }

private:
    CNode* Resolve(const CTemplateData& record) const;
    bool BelongsTo(const CTemplateData& record, const CNode* node) const;
    int32_t AddNodeTree(CNode* node, int32_t depth);
    int32_t AddNodeEntries(CNode* node);
    void RegisterMessageHeader();
    void ReportNode(CNode* node);
    bool ApplyEntry(int32_t position, int32_t frame, bool* recursion);

    std::vector<std::unique_ptr<CTemplateData>> m_records;
    CSceneGraph* m_scene = nullptr; // not owned: the scene owns its list
    bool m_autoFollow = false;
    bool m_skipCollected = true;
    bool m_headerSent = false;
    int32_t m_filter = 0;
    int32_t m_mode = kFlat;
    const QString* m_messagePath = nullptr; // not owned, during a build
    const QString* m_messageText = nullptr; // not owned, during a build
};
