#include "automation/appproxies/ActivationReactionProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/HotSpots.h"

namespace orvia::automation {

namespace {

using ActivationP = CActivationReactionProxy;

constexpr QChar kNameEnd = QLatin1Char('?');

CDispatchMap MakeActivationMap()
{
    CDispatchMap map(&CReactionProxy::Map());
    AddMethod<ActivationP>(map, "Add", {VT_BSTR}, VT_BOOL,
                           [](ActivationP& p, DispatchCall& c) { return Variant::FromBool(p.Add(c.Arg(0).String())); });
    AddMethod<ActivationP>(map, "Remove", {VT_BSTR}, VT_BOOL, [](ActivationP& p, DispatchCall& c) {
        return Variant::FromBool(p.Remove(c.Arg(0).String()));
    });
    AddProperty<ActivationP>(
        map, "Transitions", VT_BSTR, [](ActivationP& p) { return Variant::FromString(p.GetTransitions()); },
        [](ActivationP& p, const Variant& v) { p.SetTransitions(v); });
    return map;
}

QString AddressText(const void* text)
{
    return QString::asprintf(",cszTransition=%p", text);
}

} // namespace

CActivationReactionProxy::CActivationReactionProxy(IActivationReaction* reaction) : CReactionProxy(reaction) {}

CActivationReactionProxy::CActivationReactionProxy(std::unique_ptr<IActivationReaction> owned)
    : CReactionProxy(std::unique_ptr<IReaction>(std::move(owned)))
{
}

const CDispatchMap& CActivationReactionProxy::Map()
{
    static const CDispatchMap map = MakeActivationMap();
    return map;
}

template <class Body>
bool CActivationReactionProxy::ReachActivation(Body&& body) const
{
    bool reached = false;
    ReachReaction([&](IReaction& reaction) {
        if (auto* activation = dynamic_cast<IActivationReaction*>(&reaction)) {
            reached = true;
            body(*activation);
        }
    });
    return reached;
}

bool CActivationReactionProxy::Add(const QString& transition)
{
    return RunMember(this, "CActivationReactionProxy::Add",
                     EntryLine("CActivationReactionProxy::Add", this, AddressText(&transition)), [&] {
                         bool added = false;
                         if (!transition.isEmpty())
                             ReachActivation([&](IActivationReaction& reaction) { added = reaction.Add(transition); });
                         return added;
                     });
}

bool CActivationReactionProxy::Remove(const QString& transition)
{
    return RunMember(this, "CActivationReactionProxy::Remove",
                     EntryLine("CActivationReactionProxy::Remove", this, AddressText(&transition)), [&] {
                         bool removed = false;
                         if (!transition.isEmpty())
                             ReachActivation([&](IActivationReaction& reaction) { removed = reaction.Remove(transition); });
                         return removed;
                     });
}

QString CActivationReactionProxy::GetTransitions()
{
    return RunMember(this, "CActivationReactionProxy::GetTransitions",
                     EntryLine("CActivationReactionProxy::GetTransitions", this), [&] {
                         QString text;
                         ReachActivation([&](IActivationReaction& reaction) {
                             for (const QString& name : reaction.Transitions())
                                 text += name + kNameEnd;
                         });
                         return text;
                     });
}

void CActivationReactionProxy::SetTransitions(const Variant& transitions)
{
    const bool hasText = transitions.BaseType() == VT_BSTR;
    const QString text = hasText ? transitions.String() : QString();
    RunMember(this, "CActivationReactionProxy::SetTransitions",
              EntryLine("CActivationReactionProxy::SetTransitions", this,
                        QStringLiteral(",sTransitions=%1").arg(hasText ? text : QStringLiteral("none"))),
              [&] {
                  if (!hasText)
                      return;
                  // Every non-empty piece between the "?" marks, in order;
                  // names already listed are refused one by one.
                  ReachActivation([&](IActivationReaction& reaction) {
                      for (const QString& name : text.split(kNameEnd, Qt::SkipEmptyParts))
                          reaction.Add(name);
                  });
              });
}

} // namespace orvia::automation
