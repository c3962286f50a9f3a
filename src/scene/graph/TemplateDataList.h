#pragma once

// CTemplateDataList: the scene's auto-follow list. One entry per node that
// follows another, in an order in which a reference comes before its
// followers, so that a change of content runs through every follower in
// one pass. Applying an entry applies its reference's entry first; two
// entries that refer to each other are logged on "AutoFollow" ("Recursion
// between \"%s\" and \"%s\"") and not followed round again.
//
// Entries do not hold their nodes: each keeps the node's liveness token
// and is used only while the node lives and its scene still holds it, so a
// node removed between a build and a use is passed over.
//
// The owning scene guards the list with its auto-follow lock.

#include <cstdint>
#include <memory>
#include <vector>

class CNode;
class CSceneGraph;

namespace orvia {
class LivenessToken;
} // namespace orvia

class CTemplateDataList
{
public:
    // Build mode that orders references before their followers.
    static constexpr int32_t kReferencesFirst = 3;

    // Empties the list, then collects the scene's top-level nodes with their
    // descendants (in scene order) that follow a reference; with mode 3 and
    // two or more entries the references come first.
    void BuildFromScene(CSceneGraph& scene, int32_t mode);
    // Applies every entry at the frame (relative to the nodes' "Default"
    // transformation); false when one failed. `again` tells whether the
    // order could not be settled (a recursion) and another pass may help.
    bool ApplyAll(int32_t frame, bool* again);
    // Applies the node's entry (its references first); false without one.
    bool ApplyFrom(const CNode* node, int32_t frame);
    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The live nodes of the entries, in list order.
    std::vector<CNode*> GetNodes() const;
    void DeleteAll();
    // Deletes the node's entries.
    void Remove(const CNode* node);

private:
    struct Entry
    {
        CNode* node = nullptr; // not owned
        std::weak_ptr<orvia::LivenessToken> token;
    };
    enum class Mark { kNone, kApplying, kDone };

    CNode* Resolve(const Entry& entry) const;
    int32_t IndexOf(const CNode* node) const;
    void OrderReferencesFirst();
    bool ApplyEntry(std::size_t index, int32_t frame, std::vector<Mark>& marks, bool* recursion);

    std::vector<Entry> m_entries;
    CSceneGraph* m_scene = nullptr; // not owned: the scene owns the list
};
