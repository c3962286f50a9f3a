#pragma once

// CKeyFramesProxy: the key frames of one transformation of one node as a
// script sees them: a list to count and index (each entry handed out as a
// CKeyFrameEntryProxy holding a copy of its key), and members that add,
// delete and read keys. Frames are absolute timeline frames.
//
// The list is built once, when the proxy is made (ordered by frame, then by
// attribute id), and is a snapshot: Add and AddEx append their new key,
// Delete by index and DeleteKeyframe remove theirs, nothing else changes it.
//
// The proxy reaches its node through the node's liveness token and, when it
// is bound to a named transformation (the transform proxy's key frames),
// finds that transformation by name at each call: a deleted node or
// transformation gives the empty results (Count still counts the list).
// Without a name it follows the node's active transformation.
//
// Members, in map order: Count, KeyFrame, Delete, DeleteTrack, Add,
// SuppressUpdates, AddMany, IsOnActiveTransition, GetKeyFrameValue,
// DeleteKeyframe, AddEx, AddManyEx.

#include "automation/appproxies/LiveTarget.h"
#include "automation/elements/KeyFrameEntryProxy.h"
#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CNode;
class CTransformation;

namespace orvia::automation {

class CKeyFramesProxy : public CDispatchObject
{
public:
    // The dynamically created form: no node, an empty list.
    CKeyFramesProxy();
    // The keys of `node`'s transformation `transformName` (null: the active
    // one, followed at each call); with `dbLinkedOnly` only keys that carry
    // a database link are listed.
    CKeyFramesProxy(CNode& node, const QString* transformName, bool dbLinkedOnly);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CKeyFramesProxy"; }

    int32_t Count();
    CDispatchObject* KeyFrame(int32_t index);
    bool Delete(const Variant& index);
    bool DeleteTrack(int32_t attribute);
    int32_t Add(int32_t frame, int32_t attribute, double value, const Variant& interpolation);
    void SuppressUpdates(bool suppress);
    int32_t AddMany(const Variant& frames, const Variant& attributes, const Variant& values,
                    const Variant& interpolations);
    bool IsOnActiveTransition();
    bool GetKeyFrameValue(int32_t frame, int32_t attribute, Variant* value);
    bool DeleteKeyframe(int32_t frame, int32_t attribute);
    int32_t AddEx(int32_t frame, int32_t attribute, double value, const Variant& interpolation,
                  const Variant& easeTime);
    int32_t AddManyEx(const Variant& frames, const Variant& attributes, const Variant& values,
                      const Variant& interpolations, const Variant& easeTimes);

    // The listed keys (tests and the transform proxy's log lines).
    const std::vector<KeyFrameEntry>& Entries() const { return m_entries; }

protected:
    ~CKeyFramesProxy() override = default;

private:
    // Runs body(node, transformation) while the node lives and, for a named
    // transformation, while the node still has it (null: the active one).
    bool WithTarget(const std::function<void(CNode&, CTransformation*)>& body) const;
    void BuildList();
    // The key-frames-changed notice, or marks it pending while suppressed.
    void NotifyKeysChanged();
    int32_t AddManyChecked(const Variant& frames, const Variant& attributes, const Variant& values,
                           const Variant& interpolations, const Variant& easeTimes);

    CLiveTarget<CNode> m_node;
    std::optional<QString> m_transformName; // empty: the node's active transformation
    int32_t m_suppressCount = 0;
    bool m_notificationPending = false;
    bool m_dbLinkedOnly = false;
    std::vector<KeyFrameEntry> m_entries;
};

} // namespace orvia::automation
