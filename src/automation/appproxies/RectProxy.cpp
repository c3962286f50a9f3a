#include "automation/appproxies/RectProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"

namespace orvia::automation {

namespace {

// The proxy's class name, its value kind, and how its values are logged
// and made into and read from variants.
template <class Value>
struct RectKind;

template <>
struct RectKind<int32_t>
{
    static constexpr const char* kClass = "CRectProxy";
    static constexpr VARTYPE kType = VT_I4;
    static QString Text(int32_t value) { return QString::asprintf("%d", value); }
    static Variant ToVariant(int32_t value) { return Variant::FromI4(value); }
    static int32_t FromVariant(const Variant& value) { return static_cast<int32_t>(value.Int64()); }
};

template <>
struct RectKind<float>
{
    static constexpr const char* kClass = "CFloatRectProxy";
    static constexpr VARTYPE kType = VT_R4;
    static QString Text(float value) { return QString::asprintf("%f", static_cast<double>(value)); }
    static Variant ToVariant(float value) { return Variant::FromR4(value); }
    static float FromVariant(const Variant& value) { return static_cast<float>(value.Real()); }
};

template <>
struct RectKind<double>
{
    static constexpr const char* kClass = "CDoubleRectProxy";
    static constexpr VARTYPE kType = VT_R8;
    static QString Text(double value) { return QString::asprintf("%f", value); }
    static Variant ToVariant(double value) { return Variant::FromR8(value); }
    static double FromVariant(const Variant& value) { return value.Real(); }
};

template <class Value>
CDispatchMap MakeRectMap()
{
    using Proxy = CRectProxyOf<Value>;
    using Kind = RectKind<Value>;
    using Getter = Value (Proxy::*)();
    using Setter = void (Proxy::*)(Value);
    struct Row
    {
        const char* name;
        Getter get;
        Setter put;
    };
    const Row rows[] = {
        {"Width", &Proxy::GetWidth, &Proxy::SetWidth},   {"Height", &Proxy::GetHeight, &Proxy::SetHeight},
        {"Left", &Proxy::GetLeft, &Proxy::SetLeft},      {"Top", &Proxy::GetTop, &Proxy::SetTop},
        {"Right", &Proxy::GetRight, &Proxy::SetRight},   {"Bottom", &Proxy::GetBottom, &Proxy::SetBottom},
    };
    CDispatchMap map;
    for (const Row& row : rows) {
        AddProperty<Proxy>(
            map, row.name, Kind::kType, [get = row.get](Proxy& p) { return Kind::ToVariant((p.*get)()); },
            [put = row.put](Proxy& p, const Variant& v) { (p.*put)(Kind::FromVariant(v)); });
    }
    AddMethod<Proxy>(map, "Set", {Kind::kType, Kind::kType, Kind::kType, Kind::kType}, VT_EMPTY,
                     [](Proxy& p, DispatchCall& call) {
                         p.Set(Kind::FromVariant(call.Arg(0)), Kind::FromVariant(call.Arg(1)),
                               Kind::FromVariant(call.Arg(2)), Kind::FromVariant(call.Arg(3)));
                         return Variant();
                     });
    return map;
}

QString MemberName(const char* className, const char* member)
{
    return QString::fromLatin1(className) + QStringLiteral("::") + QString::fromLatin1(member);
}

} // namespace

template <class Value>
const CDispatchMap& CRectProxyOf<Value>::Map()
{
    static const CDispatchMap map = MakeRectMap<Value>();
    return map;
}

template <class Value>
const char* CRectProxyOf<Value>::ClassName() const
{
    return RectKind<Value>::kClass;
}

template <class Value>
Value CRectProxyOf<Value>::Read(const char* member, const Value& field)
{
    const QByteArray name = MemberName(RectKind<Value>::kClass, member).toLatin1();
    return RunMember(this, name.constData(), EntryLine(name.constData(), this), [&field] { return field; });
}

template <class Value>
void CRectProxyOf<Value>::Write(const char* member, const char* argument, Value logged, Value* field, Value value)
{
    const QByteArray name = MemberName(RectKind<Value>::kClass, member).toLatin1();
    const QString rest = QStringLiteral(",%1=%2").arg(QLatin1String(argument), RectKind<Value>::Text(logged));
    RunMember(this, name.constData(), EntryLine(name.constData(), this, rest), [&] { *field = value; });
}

template <class Value>
Value CRectProxyOf<Value>::GetWidth()
{
    const QByteArray name = MemberName(RectKind<Value>::kClass, "GetWidth").toLatin1();
    return RunMember(this, name.constData(), EntryLine(name.constData(), this),
                     [this] { return static_cast<Value>(m_right - m_left); });
}

template <class Value>
void CRectProxyOf<Value>::SetWidth(Value width)
{
    Write("SetWidth", "width", width, &m_right, static_cast<Value>(m_left + width));
}

template <class Value>
Value CRectProxyOf<Value>::GetHeight()
{
    const QByteArray name = MemberName(RectKind<Value>::kClass, "GetHeight").toLatin1();
    return RunMember(this, name.constData(), EntryLine(name.constData(), this),
                     [this] { return static_cast<Value>(m_bottom - m_top); });
}

template <class Value>
void CRectProxyOf<Value>::SetHeight(Value height)
{
    Write("SetHeight", "height", height, &m_bottom, static_cast<Value>(m_top + height));
}

template <class Value>
Value CRectProxyOf<Value>::GetLeft()
{
    return Read("GetLeft", m_left);
}

template <class Value>
void CRectProxyOf<Value>::SetLeft(Value left)
{
    Write("SetLeft", "left", left, &m_left, left);
}

template <class Value>
Value CRectProxyOf<Value>::GetTop()
{
    return Read("GetTop", m_top);
}

template <class Value>
void CRectProxyOf<Value>::SetTop(Value top)
{
    Write("SetTop", "top", top, &m_top, top);
}

template <class Value>
Value CRectProxyOf<Value>::GetRight()
{
    return Read("GetRight", m_right);
}

template <class Value>
void CRectProxyOf<Value>::SetRight(Value right)
{
    Write("SetRight", "right", right, &m_right, right);
}

template <class Value>
Value CRectProxyOf<Value>::GetBottom()
{
    return Read("GetBottom", m_bottom);
}

template <class Value>
void CRectProxyOf<Value>::SetBottom(Value bottom)
{
    Write("SetBottom", "bottom", bottom, &m_bottom, bottom);
}

template <class Value>
void CRectProxyOf<Value>::Set(Value left, Value top, Value right, Value bottom)
{
    using Kind = RectKind<Value>;
    const QByteArray name = MemberName(Kind::kClass, "Set").toLatin1();
    const QString rest = QStringLiteral(",left=%1,top=%2,right=%3,bottom=%4")
                             .arg(Kind::Text(left), Kind::Text(top), Kind::Text(right), Kind::Text(bottom));
    RunMember(this, name.constData(), EntryLine(name.constData(), this, rest), [&] {
        m_left = left;
        m_top = top;
        m_right = right;
        m_bottom = bottom;
    });
}

template class CRectProxyOf<int32_t>;
template class CRectProxyOf<float>;
template class CRectProxyOf<double>;

} // namespace orvia::automation
