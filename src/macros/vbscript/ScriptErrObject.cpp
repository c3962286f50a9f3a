#include "macros/vbscript/ScriptErrObject.h"

#include "macros/vbscript/ScriptEngine.h"
#include "macros/vbscript/ScriptFailure.h"
#include "platform/dispatch/DispatchException.h"

namespace orvia::vbscript {

namespace {

constexpr int32_t kLargestLanguageNumber = 0xFFFF;

CScriptErrObject& ErrOf(CDispatchObject& object)
{
    return static_cast<CScriptErrObject&>(object);
}

CDispatchMap MakeErrMap()
{
    CDispatchMap map;
    DispatchMember number;
    number.name = QStringLiteral("Number");
    number.kind = DispatchMemberKind::Property;
    number.result = VT_I4;
    number.get = [](CDispatchObject& o, DispatchCall&) { return Variant::FromI4(ErrOf(o).Number()); };
    number.put = [](CDispatchObject& o, DispatchCall&, const Variant& v) {
        CScriptErrObject& err = ErrOf(o);
        err.Set(static_cast<int32_t>(v.Int64()), err.Description(), err.Source());
    };
    map.Add(std::move(number));

    DispatchMember description;
    description.name = QStringLiteral("Description");
    description.kind = DispatchMemberKind::Property;
    description.result = VT_BSTR;
    description.get = [](CDispatchObject& o, DispatchCall&) { return Variant::FromString(ErrOf(o).Description()); };
    description.put = [](CDispatchObject& o, DispatchCall&, const Variant& v) {
        CScriptErrObject& err = ErrOf(o);
        err.Set(err.Number(), v.String(), err.Source());
    };
    map.Add(std::move(description));

    DispatchMember source;
    source.name = QStringLiteral("Source");
    source.kind = DispatchMemberKind::Property;
    source.result = VT_BSTR;
    source.get = [](CDispatchObject& o, DispatchCall&) { return Variant::FromString(ErrOf(o).Source()); };
    source.put = [](CDispatchObject& o, DispatchCall&, const Variant& v) {
        CScriptErrObject& err = ErrOf(o);
        err.Set(err.Number(), err.Description(), v.String());
    };
    map.Add(std::move(source));

    DispatchMember clear;
    clear.name = QStringLiteral("Clear");
    clear.get = [](CDispatchObject& o, DispatchCall&) {
        ErrOf(o).Clear();
        return Variant();
    };
    map.Add(std::move(clear));

    DispatchMember raise;
    raise.name = QStringLiteral("Raise");
    raise.parameters = {VT_I4, VT_VARIANT, VT_VARIANT};
    raise.get = [](CDispatchObject& o, DispatchCall& c) -> Variant {
        ErrOf(o).Raise(c.Arg(0), c.Arg(1), c.Arg(2));
    };
    map.Add(std::move(raise));
    map.SetDefaultMember(QStringLiteral("Number"));
    return map;
}

} // namespace

const CDispatchMap& CScriptErrObject::DispatchMap() const
{
    static const CDispatchMap map = MakeErrMap();
    return map;
}

void CScriptErrObject::Set(int32_t number, const QString& description, const QString& source)
{
    m_number = number;
    m_description = description;
    m_source = source;
}

void CScriptErrObject::Clear()
{
    m_number = 0;
    m_description.clear();
    m_source.clear();
}

HRESULT CScriptErrObject::CodeOfNumber(int32_t number)
{
    if (number > 0 && number <= kLargestLanguageNumber)
        return ScriptErrorCode(static_cast<uint16_t>(number));
    return number;
}

void CScriptErrObject::Raise(const Variant& number, const Variant& source, const Variant& description)
{
    const int32_t value = static_cast<int32_t>(number.Int64());
    QString text = description.IsMissing() ? QString() : description.String();
    if (text.isEmpty() && value > 0 && value <= kLargestLanguageNumber)
        text = LanguageErrorText(static_cast<uint16_t>(value));
    if (text.isEmpty())
        text = QStringLiteral("Unknown runtime error");
    Set(value, text, source.IsMissing() ? RuntimeErrorSource() : source.String());
    throw CDispatchException(CodeOfNumber(value), text);
}

} // namespace orvia::vbscript
