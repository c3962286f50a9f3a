#pragma once

// CMacroReactionProxy: the proxy of a macro reaction (kind 2): the macro
// text the reaction runs when its hot spot or transition fires it. Macro
// reads the text (empty without a reaction) and writing it replaces the
// text of a reaction the proxy shows (nothing without one).
//
// Members, in map order: the reaction's CopyReaction and Type, then Macro.

#include "automation/appproxies/ReactionProxy.h"

#include <QString>

namespace orvia::automation {

class IMacroReaction;

class CMacroReactionProxy : public CReactionProxy
{
public:
    CMacroReactionProxy() = default;
    explicit CMacroReactionProxy(IMacroReaction* reaction);
    explicit CMacroReactionProxy(std::unique_ptr<IMacroReaction> owned);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CMacroReactionProxy"; }

    QString GetMacro();
    void SetMacro(const QString& macro);

protected:
    ~CMacroReactionProxy() override = default;

private:
    template <class Body>
    void ReachMacro(Body&& body) const;
};

} // namespace orvia::automation
