#pragma once

// CHotSpotMgr: the ordered hot spots of one transformation of a node, live
// while that transformation is the node's active one. The transformation
// owns its manager (scene/ports/TransformationHotSpots.h): it makes it, copies
// it with itself and stores it in its record. Position 0 is tested first.
//
// Stream: a 32-bit version (1), the count, then every hot spot's record.
//
// Locks: the list lock guards the list (edited on the user-interface
// thread, read by the play thread's touch dispatch and the canvas drawing).
// Hot spots are shared with whoever tests or fires them: Snapshot hands
// them out under the lock, so a touch never fires with the lock held and a
// hot spot removed meanwhile lives until its reactions return.
// Lock order: the list lock, then a hot spot's own.

#include "automation/ports/HotSpots.h"
#include "scene/ports/TransformationHotSpots.h"

#include <memory>
#include <mutex>
#include <vector>

class CArchive;
class CGL;
class CNode;
class CSceneGraph;
class CTransformation;

namespace orvia::touch {

class CHotSpot;

class CHotSpotMgr final : public ITransformationHotSpotSet, public automation::IHotSpotMgr
{
public:
    static constexpr int32_t kVersion = 1;

    explicit CHotSpotMgr(CTransformation* transformation);
    // A copy of every hot spot of `source`, belonging to `transformation`.
    CHotSpotMgr(const CHotSpotMgr& source, CTransformation* transformation);
    CHotSpotMgr& operator=(const CHotSpotMgr&) = delete;
    ~CHotSpotMgr() override;

    // Appends the hot spot (taken over); its position, -1 for null.
    int32_t AddHotSpot(std::shared_ptr<CHotSpot> hotSpot);
    CHotSpot* GetHotSpotObject(int32_t position) const;
    // The count, or the position of a hot spot (the count when it is not here).
    int32_t IndexOf(const CHotSpot* hotSpot) const;
    void Clear();
    // The hot spots in position order, shared.
    std::vector<std::shared_ptr<CHotSpot>> Snapshot() const;
    // Takes the node from the transformation and the scene from the node
    // (a copy gets its node late; a node may move to another scene), and
    // hands both to every hot spot and its reactions.
    void SetOwners();
    // Re-normalises every dirty hot spot.
    void RenormaliseDirty();
    CTransformation* GetOwnerTransformation() const { return m_transformation; }
    CNode* GetNode() const;

    // Writes the record; reads one, replacing the list, with hot spots of
    // `owner` (a damaged record throws CArchiveException and leaves the
    // list as it was).
    void Store(CArchive& ar) const;
    void Load(CArchive& ar, CTransformation* owner);

    // Draws the areas of every hot spot at `frame` over the viewport of
    // `gl`: outlines in yellow and a faint yellow fill.
    void Draw(CGL& gl, int32_t frame) const override;

    // ---- automation::IHotSpotMgr ----
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive; }
    int32_t Count() const override;
    automation::IHotSpot* GetHotSpot(int32_t position) override;
    int32_t AddNewHotSpot() override;
    int32_t AddHotSpot(std::unique_ptr<automation::IHotSpot>& hotSpot) override;
    int32_t RemoveHotSpot(int32_t position) override;

private:
    int32_t AppendLocked(std::shared_ptr<CHotSpot> hotSpot);

    mutable std::mutex m_listLock;
    std::vector<std::shared_ptr<CHotSpot>> m_hotSpots; // guarded by m_listLock
    CSceneGraph* m_scene = nullptr;                    // not owned; guarded by m_listLock
    CNode* m_node = nullptr;                           // not owned; guarded by m_listLock
    CTransformation* m_transformation = nullptr;       // the owner, not owned
    std::shared_ptr<LivenessToken> m_alive = LivenessToken::Make();
};

} // namespace orvia::touch
