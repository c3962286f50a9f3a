// List arguments: texts and integers from single values, variant arrays,
// typed arrays, references and a script's array object.

#include "automation/dispparams/DispParam.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/ScriptObject.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A script's array: members by name, created empty on look-up.
class FakeScriptArray : public CDispatchObject, public IScriptObject
{
public:
    explicit FakeScriptArray(std::vector<Variant> values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            m_members[QString::number(i)] = values[i];
    }
    HRESULT GetDispID(const QString& name, bool ensure, DISPID* id) override
    {
        auto found = m_members.find(name);
        if (found == m_members.end()) {
            if (!ensure)
                return DISP_E_UNKNOWNNAME;
            found = m_members.emplace(name, Variant()).first;
        }
        *id = static_cast<DISPID>(std::distance(m_members.begin(), found)) + 1;
        return S_OK;
    }
    HRESULT GetProperty(DISPID id, Variant* value) override
    {
        auto it = m_members.begin();
        std::advance(it, id - 1);
        *value = it->second;
        return S_OK;
    }
    const CDispatchMap& DispatchMap() const override
    {
        static const CDispatchMap map;
        return map;
    }
    const char* ClassName() const override { return "FakeScriptArray"; }
    bool Has(const QString& name) const { return m_members.count(name) != 0; }
    void Set(const QString& name, const Variant& value) { m_members[name] = value; }

private:
    std::map<QString, Variant> m_members;
};

Variant Text(const char* text) { return Variant::FromString(QString::fromUtf8(text)); }

TEST(VariantListsTest, StringArrays)
{
    Variant byRefTarget = Text("r");
    struct Case
    {
        const char* what;
        Variant value;
        int32_t required;
        HRESULT hr;
        std::vector<QString> texts;
    };
    const std::vector<Case> cases = {
        {"text, empty, text", Variant::FromArray({Text("a"), Variant(), Text("b")}), -1, S_OK, {"a", "b"}},
        {"text and number", Variant::FromArray({Text("a"), Variant::FromI4(5)}), -1, eorvErrInvalidArgument, {"a"}},
        {"first two of three", Variant::FromArray({Text("a"), Text("b"), Text("c")}), 2, S_OK, {"a", "b"}},
        {"too few", Variant::FromArray({Text("a")}), 2, eorvErrNotEnoughValues, {}},
        {"single with 0", Text("a"), 0, eorvErrNotEnoughValues, {}},
        {"single with -1", Text("a"), -1, S_OK, {"a"}},
        {"single with 1", Text("a"), 1, S_OK, {"a"}},
        {"number", Variant::FromI4(7), -1, eorvErrInvalidArgument, {}},
        {"missing", Variant::Missing(), -1, eorvErrInvalidArgument, {}},
        {"by reference", Variant::FromByRef(&byRefTarget), -1, S_OK, {"r"}},
        {"typed reference", Variant::FromTypedByRef(&byRefTarget), -1, S_OK, {"r"}},
        {"text array", Variant::FromTypedArray(VT_BSTR, {Text("x"), Text("y")}), -1, S_OK, {"x", "y"}},
        {"text cut at NUL", Variant::FromString(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("c")), -1, S_OK,
         {"ab"}},
        {"real array", Variant::FromTypedArray(VT_R8, {Variant::FromR8(1)}), -1, eorvErrInvalidArgument, {}},
    };
    for (const Case& c : cases) {
        std::vector<QString> texts{QStringLiteral("kept")};
        EXPECT_EQ(VariantToStringArray(c.value, &texts, c.required), c.hr) << c.what;
        std::vector<QString> expected{QStringLiteral("kept")};
        expected.insert(expected.end(), c.texts.begin(), c.texts.end());
        EXPECT_EQ(texts, expected) << c.what;
    }
}

TEST(VariantListsTest, IntArrays)
{
    Variant inner = Variant::FromI4(9);
    struct Case
    {
        const char* what;
        Variant value;
        int32_t required;
        HRESULT hr;
        std::vector<int32_t> values;
    };
    const std::vector<Case> cases = {
        {"reals truncated", Variant::FromArray({Variant::FromR8(1.9), Variant::FromR8(-1.9)}), -1, S_OK, {1, -1}},
        {"boolean element", Variant::FromArray({Variant::FromBool(true)}), -1, S_OK, {1}},
        {"unsigned 16-bit sign-extended", Variant::FromArray({Variant::FromUI2(40000)}), -1, S_OK, {40000 - 65536}},
        {"text element", Variant::FromArray({Variant::FromI4(1), Text("x")}), -1, eorvErrInvalidArgument, {1}},
        {"boolean alone", Variant::FromBool(true), -1, S_OK, {-1}},
        {"empty alone", Variant(), -1, S_OK, {0}},
        {"missing", Variant::Missing(), -1, eorvErrInvalidArgument, {}},
        {"five with 2", Variant::FromI4(5), 2, eorvErrNotEnoughValues, {}},
        {"numeric text", Text("12"), -1, S_OK, {12}},
        {"typed doubles", Variant::FromTypedArray(VT_R8, {Variant::FromR8(2.7), Variant::FromR8(-3.2)}), -1, S_OK,
         {2, -3}},
        {"typed shorts, first one", Variant::FromTypedArray(VT_I2, {Variant::FromI2(-4), Variant::FromI2(5)}), 1, S_OK,
         {-4}},
        {"reference", Variant::FromByRef(&inner), -1, S_OK, {9}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values{100};
        EXPECT_EQ(VariantToIntArray(c.value, &values, c.required), c.hr) << c.what;
        std::vector<int32_t> expected{100};
        expected.insert(expected.end(), c.values.begin(), c.values.end());
        EXPECT_EQ(values, expected) << c.what;
    }
}

TEST(VariantListsTest, TwoDimensionalTypedArrayRaises)
{
    std::vector<int32_t> values;
    EXPECT_THROW(VariantToIntArray(Variant::FromTypedArray(VT_R8, {Variant::FromR8(1), Variant::FromR8(2)}, 2),
                                   &values, -1),
                 CDispatchException);
}

TEST(VariantListsTest, ScriptArraysAreReadByMemberName)
{
    auto* array = new FakeScriptArray({Variant::FromI4(1), Variant::FromR8(2.7), Text("x")});
    std::vector<int32_t> values;
    EXPECT_EQ(VariantToIntArray(DispatchValue(array), &values, -1), S_OK);
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2}));
    values.clear();
    EXPECT_EQ(VariantToIntArray(DispatchValue(array), &values, 3), eorvErrNotEnoughValues);

    auto* ended = new FakeScriptArray({Variant::FromI4(4)});
    values.clear();
    EXPECT_EQ(VariantToIntArray(DispatchValue(ended), &values, -1), S_OK);
    EXPECT_TRUE(ended->Has(QStringLiteral("1"))); // the failed read left the member, empty

    // An object whose member "0" is itself ends after a bounded depth.
    auto* self = new FakeScriptArray({});
    self->Set(QStringLiteral("0"), DispatchValue(self));
    {
        CDispParam reader(DispatchValue(self));
        EXPECT_THROW(reader.GetIntByName(QStringLiteral("0")), CDispatchException);
    }
    values.clear();
    EXPECT_EQ(VariantToIntArray(DispatchValue(self), &values, -1), S_OK);
    EXPECT_TRUE(values.empty());
    array->Release();
    ended->Release();
    self->Release();

    // An object that is no script object: E_NOINTERFACE as a script error.
    class Plain : public CDispatchObject
    {
    public:
        const CDispatchMap& DispatchMap() const override
        {
            static const CDispatchMap map;
            return map;
        }
        const char* ClassName() const override { return "Plain"; }
    };
    auto* plain = new Plain;
    values.clear();
    EXPECT_EQ(VariantToIntArray(DispatchValue(plain), &values, -1), static_cast<HRESULT>(0x80004002u));
    EXPECT_THROW(CDispParam{Variant::FromI4(1)}, CDispatchException);
    plain->Release();
}

} // namespace
