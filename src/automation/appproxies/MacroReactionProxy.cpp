#include "automation/appproxies/MacroReactionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/HotSpots.h"

namespace orvia::automation {

namespace {

using MacroReactionP = CMacroReactionProxy;

CDispatchMap MakeMacroReactionMap()
{
    // The base's CopyReaction and Type come first; Macro is the class's own.
    CDispatchMap map(&CReactionProxy::Map());
    AddProperty<MacroReactionP>(
        map, "Macro", VT_BSTR, [](MacroReactionP& p) { return Variant::FromString(p.GetMacro()); },
        [](MacroReactionP& p, const Variant& v) { p.SetMacro(v.String()); });
    return map;
}

} // namespace

CMacroReactionProxy::CMacroReactionProxy(IMacroReaction* reaction) : CReactionProxy(reaction) {}

CMacroReactionProxy::CMacroReactionProxy(std::unique_ptr<IMacroReaction> owned)
    : CReactionProxy(std::unique_ptr<IReaction>(std::move(owned)))
{
}

const CDispatchMap& CMacroReactionProxy::Map()
{
    static const CDispatchMap map = MakeMacroReactionMap();
    return map;
}

template <class Body>
void CMacroReactionProxy::ReachMacro(Body&& body) const
{
    ReachReaction([&](IReaction& reaction) {
        if (auto* macro = dynamic_cast<IMacroReaction*>(&reaction))
            body(*macro);
    });
}

QString CMacroReactionProxy::GetMacro()
{
    return RunMember(this, "CMacroReactionProxy::GetMacro", EntryLine("CMacroReactionProxy::GetMacro", this), [&] {
        QString text;
        ReachMacro([&](IMacroReaction& reaction) { text = reaction.GetMacro(); });
        return text;
    });
}

void CMacroReactionProxy::SetMacro(const QString& macro)
{
    RunMember(this, "CMacroReactionProxy::SetMacro",
              EntryLine("CMacroReactionProxy::SetMacro", this, QString::asprintf(",cszMacro=%p", &macro)),
              [&] { ReachMacro([&](IMacroReaction& reaction) { reaction.SetMacro(macro); }); });
}

} // namespace orvia::automation
