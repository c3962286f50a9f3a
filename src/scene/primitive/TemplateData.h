#pragma once

// CTemplateData: one template field of a message: a place that remote
// control, automation, the external update and template update write a value
// into, and that auto-follow arranges. A record stands for a 2D text field
// inside a text window (its row template, CLegacyRowBased, seen through
// orvia::ITemplateFieldRole), for a whole object flagged for update (a 3D
// template, movie, picture), or for one of the fields an object reports of
// its own (a sub-field handle, orvia::ITemplateSubFieldsRole).
//
// A record owns nothing it points to. It keeps its node's liveness token, so
// that a user can tell a node removed since the record was made; otherwise
// it is valid while the scene is unchanged. CPrimitive::CreateTemplateData
// makes one for a name; whoever receives a record owns it.

#include <QString>

#include <cstdint>
#include <memory>

class CLegacyRowBased;
class CNode;
class CPrimitive;

namespace orvia {
class ITemplateFieldRole;
class LivenessToken;
} // namespace orvia

class CTemplateData
{
public:
    // Auto-follow visit states.
    enum State : int32_t { kNotVisited = 0, kApplying = 1, kApplied = 2 };

    // A whole object (no field) or a field known only by its row template:
    // the update flags come from the primitive (off without one), the name
    // from the node (empty without one).
    CTemplateData(CNode* node, CPrimitive* primitive, CLegacyRowBased* field, int32_t index);
    // A 2D text field of the window: flags and name come from the field.
    CTemplateData(CNode* node, CPrimitive* window, orvia::ITemplateFieldRole& field, int32_t index);

    CNode* GetNode() const { return m_node; }
    CPrimitive* GetPrimitive() const { return m_primitive; }
    CLegacyRowBased* GetField() const { return m_field; }
    orvia::ITemplateFieldRole* GetFieldRole() const { return m_fieldRole; }
    // The order key: the field's number, the object's template number, or
    // the owner node's id; -1: none.
    int32_t GetIndex() const { return m_index; }

    State GetState() const { return m_state; }
    void SetState(State state) { m_state = state; }
    bool TakesExternalUpdates() const { return m_externalUpdate; }
    bool TakesRemoteUpdates() const { return m_remoteUpdate; }
    void SetUpdateFlags(bool external, bool remote);
    // The sub-field handle an object's field iteration returned; 0: none.
    int32_t GetSubField() const { return m_subField; }
    void SetSubField(int32_t handle) { m_subField = handle; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    // The primitive's type id; 11 (a text window) for a field without its
    // window; 0 with neither.
    int32_t GetType() const;
    // The identity fields are matched by: a 2D field's "{...}" identity,
    // else the object name of the primitive (or of the node's primitive).
    QString GetObjectName() const;
    // What a list shows: a 2D field's text followed by " {node} ", else the
    // node's name, else the record's name.
    QString GetDisplayName() const;
    // False once the node the record was made with has been destroyed.
    bool IsNodeAlive() const;

private:
    State m_state = kNotVisited;
    CPrimitive* m_primitive;                          // not owned
    CLegacyRowBased* m_field;                         // not owned
    orvia::ITemplateFieldRole* m_fieldRole = nullptr; // not owned
    int32_t m_index;
    CNode* m_node; // not owned
    bool m_externalUpdate = false;
    bool m_remoteUpdate = false;
    int32_t m_subField = 0;
    QString m_name;
    std::weak_ptr<orvia::LivenessToken> m_nodeToken;
    bool m_hadNode = false;
};
