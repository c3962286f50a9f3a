#pragma once

// CCaptureStart: a node whose active transformation does not cover the
// frame being captured is moved to start at that frame (its children that
// share the transformation follow) and made to play from there, so that
// the capture draws it; Restore (or the end of the scope) puts the old
// start back and resets the transformation to it. Neither move records a
// macro line.

#include <cstdint>

class CNode;

namespace orvia::automation {

class CCaptureStart
{
public:
    // Nothing moves for a null node, one without an active transformation
    // or one whose transformation covers `frame`.
    CCaptureStart(CNode* node, int32_t frame);
    ~CCaptureStart();
    void Restore();

    CCaptureStart(const CCaptureStart&) = delete;
    CCaptureStart& operator=(const CCaptureStart&) = delete;

private:
    CNode* m_node = nullptr; // set while moved
    int32_t m_previousStart = 0;
};

} // namespace orvia::automation
