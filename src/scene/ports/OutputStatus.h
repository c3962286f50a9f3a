#pragma once

// IOutputStatus: an output that shows a status text (the pause texts of the
// scene it plays). A frame buffer that has a status line derives from it
// beside ISceneOutput; the scene finds it with dynamic_cast and skips the
// text on an output without the role. An empty text restores the output's
// default status.
//
// Implemented by: the frame buffer (CFrameBuffer::ShowStatus).

#include <QString>

namespace orvia {

class IOutputStatus
{
public:
    virtual ~IOutputStatus() = default;
    virtual void ShowStatus(const QString& text) = 0;
};

} // namespace orvia
