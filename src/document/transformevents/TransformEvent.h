#pragma once

// CTransformEvent: one named transition of a scene. It lists the nodes that
// take part and, on each of them, a transformation of the transition's name;
// activating the transition makes that transformation the active one on
// every listed node. It also keeps the transition's hot key, its GPI input
// and its two flags (no reactivation, visible in the timeline bar).
//
// The owning CTransformEventMgr guards an event with its own lock; an event
// is never used on its own from two threads. The automation objects that
// wrap an event reach it only through its liveness token, which the
// destructor detaches first: a client's object that outlives its transition
// answers "invalid item".

#include "scene/safety/LivenessToken.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class CArchive;
class CNode;
class CSceneGraph;

class CTransformEvent
{
public:
    // Record version written; newer records are refused.
    static constexpr uint32_t kRecordVersion = 2;

    explicit CTransformEvent(const QString& name);
    virtual ~CTransformEvent();
    CTransformEvent(const CTransformEvent&) = delete;
    CTransformEvent& operator=(const CTransformEvent&) = delete;

    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const { return m_liveness; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& text) { m_description = text; }

    // ---- nodes ----
    // Adds the node to the node list and, unless it is a 3D character
    // inside a 3D template (whose characters are not selected on their
    // own), to the selected list. `append` only appends a node that is not
    // listed yet; without it the node goes first. True when it was new.
    bool AddNode(CNode* node, bool append = true);
    // AddNode for each; true when every node was new.
    bool AddNodes(const std::vector<CNode*>& nodes);
    // Takes the node out of both lists; true when it was listed.
    bool RemoveNode(const CNode* node);
    // RemoveNode for each; true when every node was found.
    bool RemoveNodes(const std::vector<CNode*>& nodes);
    // The node after `node` (null: the first); null at the end or when
    // `node` is not listed.
    CNode* GetNextNode(const CNode* node) const;
    CNode* GetNextSelectedNode(const CNode* node) const;
    bool ContainsNode(const CNode* node) const;
    bool HasNodes() const { return !m_nodes.empty(); }
    const std::vector<CNode*>& Nodes() const { return m_nodes; }
    const std::vector<CNode*>& SelectedNodes() const { return m_selected; }
    // Runs the operation on each node; false when it threw for one of
    // them (the others still get it).
    bool ForEachNode(const std::function<void(CNode&)>& operation);

    // ---- copy and activation ----
    // Copies the other event's transformations (under this event's name) on
    // the other's nodes, then its flags, GPI and hot key.
    CTransformEvent& CopyFrom(const CTransformEvent& other);
    // Switches every node to its transformation of this name; false when
    // the event may not be activated again and already is the active one.
    bool Activate();
    // The largest last frame of this transformation over the nodes; 0 without nodes.
    int32_t GetLastFrame() const;
    // Marks the transition fired; true only the first time since the last activation.
    bool MarkFired();
    bool IsActivated() const { return m_activated != 0; }

    // ---- hot key, GPI and flags ----
    // The packed hot key: scan code << 16 | Shift << 2 | Alt << 1 | Ctrl.
    uint32_t GetHotKey() const;
    void SetHotKey(uint32_t packed);
    uint16_t GetScanCode() const { return m_scanCode; }
    bool MatchesHotKey(uint16_t scanCode, bool ctrl, bool alt, bool shift) const;
    int32_t GetGPI() const { return m_gpi; }
    void SetGPI(int32_t gpi) { m_gpi = gpi; }
    // Assigns the GPI input (when it is not -1) to this transition of
    // `scene` through the GPI service; logs what happened. True when a pin
    // took it.
    bool AssignGPI(CSceneGraph* scene);
    void ReleaseGPI(CSceneGraph* scene);
    bool GetNoReactivation() const { return m_noReactivation; }
    void SetNoReactivation(bool on) { m_noReactivation = on; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }

    // The record: version, hot key, GPI, flags (no reactivation << 1 | visible).
    void Serialize(CArchive& ar);

private:
    std::shared_ptr<orvia::LivenessToken> m_liveness = orvia::LivenessToken::Make();
    std::vector<CNode*> m_nodes;
    std::vector<CNode*> m_selected;
    // The members of each list, so that adding a node to an event of a
    // large message does not search the list.
    std::unordered_set<const CNode*> m_nodeSet;
    std::unordered_set<const CNode*> m_selectedSet;
    QString m_name;
    QString m_description;
    uint16_t m_scanCode = 0;
    uint8_t m_ctrl = 0;
    uint8_t m_alt = 0;
    uint8_t m_shift = 0;
    uint8_t m_activated = 0;
    bool m_noReactivation = false;
    bool m_visible = true;
    int32_t m_gpi = -1;
};
