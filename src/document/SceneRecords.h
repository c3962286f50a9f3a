#pragma once

// What the document keeps for each scene it has worked on (a message's
// record, its modified flag, its current node), keyed by the scene's address and held with the
// scene's liveness token. A record left by a scene that has gone never passes
// to a new scene made at the same address, and is forgotten: on air a show
// reads a message into a new scene for every take, and the records of the
// scenes gone would otherwise pile up for as long as the program runs.

#include "scene/safety/LivenessToken.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <unordered_map>

class CSceneGraph;

namespace orvia {

template <class Record>
class SceneRecords
{
public:
    // The record of the scene (a new one when it has none, or when the one
    // kept was a gone scene's); a null scene has one record of its own.
    Record& Of(const CSceneGraph* scene, const std::shared_ptr<LivenessToken>& token)
    {
        auto found = m_slots.find(scene);
        if (found != m_slots.end() && found->second.token.lock() == token)
            return found->second.record;
        ForgetGoneScenes(scene);
        Slot& slot = m_slots[scene];
        slot = Slot{token, Record{}};
        return slot.record;
    }

    // The record of the scene, or null when it has none of its own.
    Record* Find(const CSceneGraph* scene, const std::shared_ptr<LivenessToken>& token)
    {
        auto found = m_slots.find(scene);
        if (found == m_slots.end() || found->second.token.lock() != token)
            return nullptr;
        return &found->second.record;
    }

    void Forget(const CSceneGraph* scene) { m_slots.erase(scene); }
    // Records kept, the null scene's included.
    std::size_t Size() const { return m_slots.size(); }
    void Clear() { m_slots.clear(); }

private:
    struct Slot
    {
        std::weak_ptr<LivenessToken> token;
        Record record;
    };

    // Drops the records of scenes that have gone (other than the one asked
    // for, which is replaced). Done when a record is made, so that what is
    // kept stays as many as the scenes alive.
    void ForgetGoneScenes(const CSceneGraph* asked)
    {
        for (auto it = m_slots.begin(); it != m_slots.end();) {
            const std::shared_ptr<LivenessToken> token = it->second.token.lock();
            const bool gone = it->first != nullptr && it->first != asked && (!token || !token->IsAlive());
            it = gone ? m_slots.erase(it) : std::next(it);
        }
    }

    std::unordered_map<const CSceneGraph*, Slot> m_slots;
};

} // namespace orvia
