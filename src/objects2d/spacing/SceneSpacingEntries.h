#pragma once

// CSceneSpacingEntries: the entries of an auto-spacing group on its scene,
// as the fitting step sees them. On construction every direct child of the
// group (in group order) that its content condition does not hide is shown
// and listed; the ones shown before are counted, so that the caller can
// tell whether the layout hid any. Spacing links the children through the
// group, evaluates them again at the frame, and the content is measured as
// the group's bounds over its shown children, in the group's own scale
// only (its translation, rotation and parents left out), so that the
// alignment offset is the group's position along the axis.
//
// Runs on the user-interface thread with a GL context current (bounds are
// measured through GL); the group primitive's lock is held by the caller.

#include "objects2d/spacing/SpacingLayout.h"

#include <cstdint>
#include <string>
#include <vector>

class CAnimationState;
class CAutoSpacingPrimitive;
class CNode;

namespace orvia {

class CSceneSpacingEntries : public ISpacingEntries
{
public:
    // `frame` is the absolute frame the entries are evaluated at; with
    // `fromStart` the children are measured at the start of their
    // transformations (the group is placed by a key at its first frame).
    CSceneSpacingEntries(CAutoSpacingPrimitive& group, CNode& groupNode, int32_t frame, bool fromStart);

    int32_t Count() const override { return static_cast<int32_t>(m_entries.size()); }
    void ApplySpacing(double spacing) override;
    SpacingRect Measure() override;
    std::string HideLast() override;

    // Entries that were shown before the layout started.
    int32_t GetShownBefore() const { return m_shownBefore; }
    // The group node's state at the frame (field 0), evaluated afresh.
    CAnimationState* EvaluateGroupState();
    // Enables every child of the group with its state at the frame.
    void EnableEntries();

private:
    CAutoSpacingPrimitive& m_group;
    CNode& m_node;
    int32_t m_frame;
    bool m_fromStart;
    std::vector<CNode*> m_entries;
    int32_t m_shownBefore = 0;
};

} // namespace orvia
