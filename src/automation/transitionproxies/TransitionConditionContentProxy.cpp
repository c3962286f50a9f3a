#include "automation/transitionproxies/TransitionConditionContentProxy.h"

#include "automation/transitionproxies/ConditionMemberRows.h"
#include "platform/dispatch/DispatchException.h"
#include "transitions/TransitionConditionContent.h"

namespace orvia::automation {

namespace {

using ContentP = CTransitionConditionContentProxy;
using ContentC = CTransitionConditionContent;

constexpr int32_t kContentCompareLast = 4;
constexpr int32_t kContentTypeLast = 2;

// Content: read as a text; written as any value that converts to one.
void AddContentRow(CDispatchMap& map)
{
    AddProperty<ContentP>(
        map, "Content", VT_VARIANT,
        [](ContentP& p) {
            return RunMember(&p, "CTransitionConditionContentProxy::GetContent",
                             EntryLine("CTransitionConditionContentProxy::GetContent", &p), [&] {
                                 Variant text;
                                 p.Reach<ContentC>([&](ContentC& c) { text = Variant::FromString(c.GetContent()); });
                                 return text;
                             });
        },
        [](ContentP& p, const Variant& v) {
            QString shown;
            v.ChangeTypeToString(&shown);
            RunMember(&p, "CTransitionConditionContentProxy::SetContent",
                      EntryLine("CTransitionConditionContentProxy::SetContent", &p, QStringLiteral(",text=\"%1\"").arg(shown)),
                      [&] {
                          QString text;
                          const HRESULT converted = v.ChangeTypeToString(&text);
                          if (Failed(converted))
                              throw CDispatchException(converted, CDispatchException::DefaultText());
                          p.Reach<ContentC>([&](ContentC& c) { c.SetContent(text); });
                      });
        });
}

CDispatchMap MakeContentConditionMap()
{
    CDispatchMap map;
    ConditionMemberRows<ContentP, ContentC> rows(map, "CTransitionConditionContentProxy");
    rows.Long("CompareFunctionType", "GetComparer", "SetComparer", "iComparer", &ContentC::GetCompareFunctionType,
              &ContentC::SetCompareFunctionType, 0, kContentCompareLast);
    rows.Long("ContentType", "GetContentType", "SetContentType", "iComparer", &ContentC::GetContentType,
              &ContentC::SetContentType, 0, kContentTypeLast, true);
    rows.Text("Names", "GetNames", "SetNames", "cszNames", &ContentC::GetNames, &ContentC::SetNames);
    AddContentRow(map);
    rows.Bool("CheckScenesInternal", "GetCheckScenesInternal", "SetCheckScenesInternal",
              &ContentC::GetCheckScenesInternal, &ContentC::SetCheckScenesInternal);
    rows.Bool("CheckScenesExternal", "GetCheckScenesExternal", "SetCheckScenesExternal",
              &ContentC::GetCheckScenesExternal, &ContentC::SetCheckScenesExternal);
    rows.Bool("MatchNothing", "GetMatchNothing", "SetMatchNothing", &ContentC::GetMatchNothing,
              &ContentC::SetMatchNothing);
    rows.Bool("MatchAnything", "GetMatchAnything", "SetMatchAnything", &ContentC::GetMatchAnything,
              &ContentC::SetMatchAnything);
    return map;
}

} // namespace

const CDispatchMap& CTransitionConditionContentProxy::Map()
{
    static const CDispatchMap map = MakeContentConditionMap();
    return map;
}

} // namespace orvia::automation
