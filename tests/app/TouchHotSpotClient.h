#pragma once

// What the touch app tests share: "Logo" put into an output's scene with a
// transition "Logo Out", a bus client giving it a hot spot over the whole
// output that activates "Logo Out" (asking for one gesture when one is
// given), and the scene of a description on air.

#include "remote/VLConnection.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CSceneGraph;

namespace orvia {
class CSceneManager;
}

namespace orvia::test {

class TouchReplies : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override;
    std::string Label() const override { return "VL-touch"; }

private:
    std::mutex m_lock; // guards m_replies
    std::vector<std::string> m_replies;
};

// Adds "Logo" to the scene (described as `description`, persistent) and,
// over the bus at `busAddress`, its hot spot; false (with the test's
// failures) when a step fails. `gesture` -1 leaves the gestures as made.
bool AddLogoHotSpot(CSceneGraph& scene, const QString& description, const QString& busAddress, int32_t gesture);

// The scene of that description among the output's play items, or null.
CSceneGraph* TouchSceneOnAir(CSceneManager& output, const QString& description);

} // namespace orvia::test
