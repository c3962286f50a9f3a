#pragma once

// NetworkQuery: one query record of network transitions, copied by value
// between the network thread's lists. On the asking side it is a rule,
// complex or transition query waiting to be sent or answered; on the
// receiving side it carries a message read from a connection.
//
// The asker's scene and rules manager are reached only through their
// liveness tokens (WithOwner): a record may outlive both, and then does
// nothing with them.

#include "transitions/network/NetworkGuid.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

class CSceneGraph;
class CTransitionCondition;
class CTransitionRule;
class CTransitionRulesMgr;

namespace orvia {
class LivenessToken;
}

namespace orvia::transitions {

class CConnectionSocket;

// The message types of the wire.
enum NetworkMessageType : uint32_t
{
    kRuleQuery = 1,
    kEvaluationResponse = 2,
    kNoSceneToEvaluateResponse = 3,
    kTransitionQueryActivate = 4,
    kTransitionQueryAssignRole = 5,
    kComplexQuery = 6,
    kComplexEvaluationResponse = 7,
};

// The transition type a type-4 query sends (and its receiver ignores).
inline constexpr uint32_t kUnusedTransitionType = 5;

bool IsNetworkQueryType(uint32_t type);
bool IsNetworkAnswerType(uint32_t type);

struct NetworkQuery
{
    NetworkQuery();

    // Runs fn(owner, scene) while the rules manager lives (scene null when
    // the record has none or it went); false when the manager went.
    template <class Fn>
    bool WithOwner(Fn&& fn) const;
    // The host the record goes to: the rule's, else the condition's, else
    // its own.
    QByteArray TargetHost() const;

    CSceneGraph* scene = nullptr;
    std::shared_ptr<orvia::LivenessToken> sceneAlive;
    CTransitionRulesMgr* owner = nullptr;
    std::shared_ptr<orvia::LivenessToken> ownerAlive;
    std::shared_ptr<CTransitionRule> rule;
    std::shared_ptr<CTransitionCondition> condition;
    std::shared_ptr<CConnectionSocket> connection;
    std::vector<NetworkQuery> children;
    NetworkGuid parentGuid;
    uint32_t batch = 0;
    int32_t position = 0;
    bool marked = false;
    bool answered = false;
    NetworkGuid guid;
    uint32_t triggerMask = 0;
    uint32_t type = 0;
    bool result = false;
    QByteArray transitionName;
    QByteArray host;
    QByteArray messageName;
    QByteArray frameBufferText;
    uint32_t transitionType = kUnusedTransitionType;
    // Milliseconds of the thread's clock when the record was made.
    int64_t created = 0;
};

} // namespace orvia::transitions

#include "scene/safety/LivenessToken.h"

template <class Fn>
bool orvia::transitions::NetworkQuery::WithOwner(Fn&& fn) const
{
    if (!owner || !ownerAlive) {
        return false;
    }
    return ownerAlive->Access([&] {
        // The scene's token is held over the call, so that the scene waits
        // for it before it goes; a scene gone already is none.
        if (!scene || !sceneAlive || !sceneAlive->Access([&] { fn(*owner, scene); })) {
            fn(*owner, static_cast<CSceneGraph*>(nullptr));
        }
    });
}
