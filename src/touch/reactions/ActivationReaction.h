#pragma once

// CActivationReaction: the reaction that activates named transitions of its
// owner scene (kind 1, "Activation"). Names added through AddTransition are
// never empty and never twice (compared with regard to case); a list read
// from a stream is taken as stored.
//
// Stream: a 32-bit count, then the names as narrow archive strings.
//
// Locks: the names lock guards the list; Execute copies it and activates
// outside the lock, under the scene's own.

#include "automation/ports/HotSpots.h"
#include "transitions/reactions/Reaction.h"

#include <QStringList>

#include <memory>
#include <mutex>

namespace orvia::touch {

class CActivationReaction final : public CReaction, public automation::IActivationReaction
{
public:
    explicit CActivationReaction(CSceneGraph* owner);
    CActivationReaction(const CActivationReaction& other);
    ~CActivationReaction() override;

    // ---- CReaction ----
    // Activates the names, in list order, on the owner scene; nothing
    // without an owner, or while the owner's output exports an animation.
    void Execute() override;
    void Serialize(CArchive& ar) override;
    const char* GetTypeName() const override { return "Activation"; }
    void SetOwner(CSceneGraph* owner) override;
    CSceneGraph* GetOwner() const;

    bool AddTransition(const QString& name);
    bool RemoveTransition(const QString& name);

    // ---- automation::IActivationReaction ----
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive; }
    int32_t Kind() const override { return kActivation; }
    std::unique_ptr<automation::IReaction> Clone() const override;
    bool Add(const QString& transition) override { return AddTransition(transition); }
    bool Remove(const QString& transition) override { return RemoveTransition(transition); }
    QStringList Transitions() const override;

private:
    mutable std::mutex m_namesLock;
    QStringList m_names;       // guarded by m_namesLock
    CSceneGraph* m_owner;      // not owned; guarded by m_namesLock
    std::shared_ptr<LivenessToken> m_alive = LivenessToken::Make();
};

} // namespace orvia::touch
