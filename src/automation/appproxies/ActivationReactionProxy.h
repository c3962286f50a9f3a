#pragma once

// CActivationReactionProxy: the proxy of an activation reaction (kind 1):
// the names of the transitions it activates. Transitions reads them as one
// text, each name followed by "?" ("A?B?"); writing it adds every non-empty
// name of the text cut at "?" as Add does, and never removes one.
//
// Members, in map order: Add, Remove, Transitions; then the reaction's
// CopyReaction and Type.

#include "automation/appproxies/ReactionProxy.h"

#include <QString>

namespace orvia::automation {

class IActivationReaction;

class CActivationReactionProxy : public CReactionProxy
{
public:
    CActivationReactionProxy() = default;
    explicit CActivationReactionProxy(IActivationReaction* reaction);
    explicit CActivationReactionProxy(std::unique_ptr<IActivationReaction> owned);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CActivationReactionProxy"; }

    bool Add(const QString& transition);
    bool Remove(const QString& transition);
    QString GetTransitions();
    void SetTransitions(const Variant& transitions);

protected:
    ~CActivationReactionProxy() override = default;

private:
    // Runs body(reaction) while the activation reaction lives.
    template <class Body>
    bool ReachActivation(Body&& body) const;
};

} // namespace orvia::automation
