#pragma once

// CUndoModMotionPath: a drag on a node's motion path: its key points (the
// node's position keys at each key frame of the path) and the path's
// segments (their tangent handles and ease fractions), kept before the
// edit. Finish keeps them after and answers whether anything changed;
// Undo and Redo put back one or the other. The path is looked up through
// the node's primitive each time, so an event outliving the path does
// nothing to the path. Named "Modified Box Motion Path".

#include "document/undo/UndoEvent.h"
#include "scene/primitive/3DMotionPath.h"

#include <memory>
#include <vector>

class CUndoModKF;

class CUndoModMotionPath : public CUndoEvent
{
public:
    // `node` is the node whose position keys the path follows.
    explicit CUndoModMotionPath(CNode* node);
    ~CUndoModMotionPath() override;

    bool Undo() override;
    bool Redo() override;
    bool Finish() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return MatchesNodeCategories(categories); }

private:
    C3DMotionPath* Path() const;
    void PutSegments(const std::vector<C3DMotionPath::Segment>& segments) const;

    // One key-frame event per key frame of the path.
    std::vector<std::unique_ptr<CUndoModKF>> m_keys;
    std::vector<C3DMotionPath::Segment> m_before;
    std::vector<C3DMotionPath::Segment> m_after;
};
