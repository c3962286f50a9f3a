#pragma once

// The scenes on an output as the rules see them: every scene of the output
// scene manager's play map in play order, each read under its item's lock,
// with whether it is updating out.

#include <QString>

#include <vector>

class CSceneGraph;

namespace orvia {
class CFrameBuffer;
}

namespace orvia::transitions {

struct OutputScene
{
    CSceneGraph* scene = nullptr;
    QString fileName;
    bool updatingOut = false;
};

std::vector<OutputScene> ScenesOnOutput(orvia::CFrameBuffer& buffer);

} // namespace orvia::transitions
