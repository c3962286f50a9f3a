#pragma once

// The scene clipboard in memory, for the document tests that copy, cut and
// paste nodes: it holds the last node stream set on it.

#include "document/ports/SceneClipboard.h"

#include <cstdint>
#include <vector>

namespace orvia::test {

class MemorySceneClipboard : public ISceneClipboard
{
public:
    bool SetSceneData(const std::vector<uint8_t>& bytes) override
    {
        nodes = bytes;
        return true;
    }
    bool HasSceneData() const override { return !nodes.empty(); }
    bool GetSceneData(std::vector<uint8_t>* bytes) const override
    {
        *bytes = nodes;
        return !nodes.empty();
    }
    std::vector<uint8_t> nodes;
};

} // namespace orvia::test
