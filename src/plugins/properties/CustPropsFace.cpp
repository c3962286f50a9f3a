#include "plugins/properties/CustPropsFace.h"

#include "automation/AutomationMember.h"
#include "platform/dispatch/DispatchMap.h"
#include "platform/log/Logger.h"
#include "plugins/properties/CustProps.h"

namespace orvia::plugins {

namespace {

// The value a reference to a variant finally refers to (empty for a
// broken chain).
Variant InnermostValue(const Variant& value)
{
    if (!value.IsByRef()) {
        return value;
    }
    Variant copy;
    value.CopyDeref(&copy);
    return copy;
}

CDispatchMap MakeCustPropsFaceMap()
{
    CDispatchMap map;
    DispatchMember value;
    value.name = QStringLiteral("Value");
    value.kind = DispatchMemberKind::IndexedProperty;
    value.parameters = {VT_BSTR};
    value.result = VT_VARIANT;
    value.get = [](CDispatchObject& self, DispatchCall& c) {
        return static_cast<CCustPropsFace&>(self).GetFromDispatch(c.Text(0));
    };
    value.put = [](CDispatchObject& self, DispatchCall& c, const Variant& v) {
        static_cast<CCustPropsFace&>(self).SetFromDispatch(c.Text(0), v);
    };
    map.Add(std::move(value));
    DispatchMember get;
    get.name = QStringLiteral("GetValue");
    get.parameters = {VT_BSTR};
    get.result = VT_VARIANT;
    get.get = [](CDispatchObject& self, DispatchCall& c) {
        return static_cast<CCustPropsFace&>(self).GetFromDispatch(c.Text(0));
    };
    map.Add(std::move(get));
    DispatchMember set;
    set.name = QStringLiteral("SetValue");
    set.parameters = {VT_BSTR, VT_VARIANT};
    set.result = VT_EMPTY;
    set.get = [](CDispatchObject& self, DispatchCall& c) {
        static_cast<CCustPropsFace&>(self).SetFromDispatch(c.Text(0), c.Arg(1));
        return Variant();
    };
    map.Add(std::move(set));
    return map;
}

} // namespace

CCustPropsFace::CCustPropsFace(std::shared_ptr<CCustProps> props) : m_props(std::move(props)) {}

CCustPropsFace::~CCustPropsFace()
{
    CLogger::Instance().Log(1, "KOVA", "CCustProps::OnFinalRelease(this:%p)", static_cast<const void*>(this));
}

const CDispatchMap& CCustPropsFace::Map()
{
    static const CDispatchMap map = MakeCustPropsFaceMap();
    return map;
}

Variant CCustPropsFace::GetFromDispatch(const QString& name)
{
    return automation::RunMember(
        this, "CCustProps::GetFromDispatch",
        automation::EntryLine("CCustProps::GetFromDispatch", this, QStringLiteral(",name=\"%1\"").arg(name)), [&] {
            Variant value;
            if (m_props) {
                m_props->GetPropertyValue(name, &value);
            }
            CLogger::Instance().Log(1, "KOVA", "CCustProps::GetFromDispatch(this:%p,name=\"%s\") returning %s",
                                    static_cast<const void*>(this), name.toUtf8().constData(),
                                    VariantToLogString(value).c_str());
            return value;
        });
}

void CCustPropsFace::SetFromDispatch(const QString& name, const Variant& value)
{
    automation::RunMember(this, "CCustProps::SetFromDispatch",
                          automation::EntryLine("CCustProps::SetFromDispatch", this,
                                                QStringLiteral(",name=\"%1\",_value=\"%2\"")
                                                    .arg(name, QString::fromStdString(VariantToLogString(value)))),
                          [&] {
                              // A name no property has is ignored.
                              if (m_props && m_props->Find(name)) {
                                  m_props->SetPropertyValue(name, InnermostValue(value));
                              }
                          });
}

} // namespace orvia::plugins
