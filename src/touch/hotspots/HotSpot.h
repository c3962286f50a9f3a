#pragma once

// CHotSpot: a touch-sensitive area of one element (scene node) under one of
// its transformations. A touch that lands inside the area with a gesture the
// hot spot accepts runs its reactions, in list order.
//
// The area is in normalised output coordinates (0 to 1 across, 0 the bottom
// edge): the user area fixed on the output, the user area moving with the
// node (follow node: kept relative to the node's reference offset), or the
// node's projected extents (use node extents). The two modes exclude each
// other.
//
// Gestures: 17 flags ("NW" … "SEFlick", 16 "Select"); "Select" is on
// exactly when none of the others is, recomputed on every change and after
// a stream with flags was read; a new hot spot holds none until then. In
// lift-off mode a touch must name a gesture the hot spot holds; in
// touch-down mode only "Select" (or the empty name) passes.
//
// Record (the archive, little-endian; written as version 4): version,
// follow node (byte), user x1 y1 x2 y2, reaction count, per reaction its
// 32-bit kind and own stream; from 2 use node extents (byte) and extents x1
// y1 x2 y2; from 3 a marker byte, the gesture count and that many flag
// bytes; from 4 the reference offset x, y. A reaction of an unknown kind
// refuses the record (bad schema).
//
// Locks: the hot-spot lock guards every field and the reaction list. The
// reactions are shared with whoever fires them: Execute takes them under
// the lock and runs them outside it, so that an edit on the user-interface
// thread never waits for a reaction and a reaction removed while it runs
// lives until it returns.

#include "automation/ports/HotSpots.h"

#include <QPointF>
#include <QString>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

class CArchive;
class CNode;
class CReaction;
class CSceneGraph;
class CTransformation;

namespace orvia::touch {

class CHotSpotMgr;

class CHotSpot final : public automation::IHotSpot
{
public:
    static constexpr int32_t kVersion = 4;
    static constexpr int32_t kSelectGesture = 16;
    static constexpr int32_t kUnknownGesture = 17;

    explicit CHotSpot(CSceneGraph* owner);
    // Copies the areas, both modes, the flags, owner, node, transformation and
    // manager, and a copy of every reaction; the copy is not dirty.
    CHotSpot(const CHotSpot& other);
    CHotSpot& operator=(const CHotSpot&) = delete;
    ~CHotSpot() override;

    // The flag index of a gesture name: 16 for the empty name, 17 for a
    // name outside the table (case matters).
    static int32_t GestureIndex(const QString& name);

    // ---- reactions ----
    // Appends the reaction (taken over); its position, -1 for null. A rules
    // manager first gets its default triggers (the Event trigger alone).
    int32_t AddReaction(std::unique_ptr<CReaction> reaction);
    // Takes the owner scene from the node and hands it to every reaction.
    void SetOwners();
    // Runs every reaction, first to last, outside the hot-spot lock.
    void Execute();

    // ---- area and modes ----
    // Pixels of a width × height output (y down), or with `preTransformed`
    // normalised values; relative to the node's reference offset while
    // following; stored sorted.
    void AssignUserRect(float x1, float y1, float x2, float y2, int32_t width, int32_t height,
                        bool preTransformed) override;
    // The area at a frame of the node's active transformation, as x1, y1, x2, y2.
    std::array<double, 4> GetBounds(int32_t frame);
    // Whether any point lies strictly inside the area at `frame` with a
    // gesture this hot spot accepts (see the class comment).
    bool Colliding(const std::vector<QPointF>& points, int32_t frame, const QString& gesture);
    bool Colliding(float x, float y, int32_t frame, const QString& gesture);
    // A dirty hot spot (read from a stream) takes its area again against the
    // node's current reference offset.
    void Renormalise();
    bool IsDirty() const;

    void SetNode(CNode* node);
    CNode* GetNode() const;
    // Also takes the transformation's node.
    void SetTransformation(CTransformation* transformation);
    CTransformation* GetTransformation() const;
    void SetManager(CHotSpotMgr* manager);
    CHotSpotMgr* GetManager() const;

    // Reads (the node must be set) or writes the record.
    void Serialize(CArchive& ar);

    // ---- automation::IHotSpot ----
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive; }
    int32_t ReactionCount() const override;
    automation::IReaction* GetReaction(int32_t position) override;
    int32_t AddNewReaction(int32_t kind) override;
    int32_t AddReaction(std::unique_ptr<automation::IReaction>& reaction) override;
    int32_t RemoveReaction(int32_t position) override;
    void SetGesture(int32_t index, bool on) override;
    bool GetGesture(int32_t index) const override;
    bool GetFollowNode() const override;
    void SetFollowNode(bool on) override;
    bool GetUseNodeExtents() const override;
    void SetUseNodeExtents(bool on) override;
    Rect GetUserRect() const override;
    void SetUserRect(const Rect& rect) override;
    CSceneGraph* GetScene() const override;
    std::unique_ptr<automation::IHotSpot> Clone() const override;

private:
    // One held reaction: the object itself and the face the automation sees
    // (the object for an activation or macro, a rules reaction over a rules
    // manager, alive while the reaction is held).
    struct Held
    {
        std::shared_ptr<CReaction> reaction;
        std::shared_ptr<automation::IReaction> face;
        std::shared_ptr<LivenessToken> faceAlive;
    };
    struct Area
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    int32_t AppendLocked(std::unique_ptr<CReaction> reaction);
    void RecomputeSelectLocked();
    void SetFollowNodeLocked(bool on);
    void AssignLocked(float x1, float y1, float x2, float y2, int32_t width, int32_t height, bool preTransformed);
    void RenormaliseLocked();
    Area AreaAtLocked(int32_t frame, bool freshOffset);
    bool GestureAcceptedLocked(const QString& gesture) const;

    mutable std::recursive_mutex m_lock;
    std::vector<Held> m_reactions;
    Area m_user;
    Area m_extents;
    QPointF m_offset;
    CNode* m_node = nullptr;                     // not owned
    CSceneGraph* m_owner = nullptr;              // not owned
    CTransformation* m_transformation = nullptr; // not owned
    CHotSpotMgr* m_manager = nullptr;            // not owned
    bool m_followNode = true;
    bool m_useNodeExtents = false;
    std::array<bool, automation::IHotSpot::kGestureCount> m_gestures{};
    bool m_dirty = false;
    std::shared_ptr<LivenessToken> m_alive = LivenessToken::Make();
};

} // namespace orvia::touch
