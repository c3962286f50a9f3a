// The dispatch layer: ids by position and inheritance step, names without
// case, argument conversion, missing trailing arguments, raised errors and
// the method frame's hand-on rule.

#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/MethodFrame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia;

class BaseObject : public CDispatchObject
{
public:
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map = [] {
            CDispatchMap m;
            m.Add({QStringLiteral("Name"), DispatchMemberKind::PropertyGet, {}, VT_BSTR,
                   [](CDispatchObject&, DispatchCall&) { return Variant::FromString(QStringLiteral("base")); },
                   {}});
            m.Add({QStringLiteral("Shared"), DispatchMemberKind::Method, {}, VT_I4,
                   [](CDispatchObject&, DispatchCall&) { return Variant::FromI4(1); }, {}});
            return m;
        }();
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "BaseObject"; }
    ~BaseObject() override { ++destroyed; }
    static inline int destroyed = 0;
};

class DerivedObject : public BaseObject
{
public:
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map = [] {
            CDispatchMap m(&BaseObject::Map());
            m.Add({QStringLiteral("Add"), DispatchMemberKind::Method, {VT_I4, VT_I4}, VT_I4,
                   [](CDispatchObject&, DispatchCall& call) {
                       return Variant::FromI4(call.Long(0) + call.Long(1));
                   },
                   {}});
            m.Add({QStringLiteral("Shared"), DispatchMemberKind::Method, {}, VT_I4,
                   [](CDispatchObject&, DispatchCall&) { return Variant::FromI4(2); }, {}});
            m.Add({QStringLiteral("Optional"), DispatchMemberKind::Method, {VT_BSTR, VT_VARIANT}, VT_BOOL,
                   [](CDispatchObject&, DispatchCall& call) { return Variant::FromBool(call.Arg(1).IsMissing()); },
                   {}});
            m.Add({QStringLiteral("Value"), DispatchMemberKind::Property, {}, VT_I4,
                   [](CDispatchObject& self, DispatchCall&) {
                       return Variant::FromI4(static_cast<DerivedObject&>(self).value);
                   },
                   [](CDispatchObject& self, DispatchCall&, const Variant& v) {
                       static_cast<DerivedObject&>(self).value = static_cast<int32_t>(v.Int64());
                   }});
            m.Add({QStringLiteral("Fail"), DispatchMemberKind::Method, {}, VT_EMPTY,
                   [](CDispatchObject&, DispatchCall&) -> Variant { ThrowMacroError(0xF200, QStringLiteral("gone")); },
                   {}});
            return m;
        }();
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    int32_t value = 0;
};

TEST(DispatchObjectTest, IdsCountPositionAndInheritanceSteps)
{
    DerivedObject object;
    std::vector<DISPID> ids;
    EXPECT_EQ(object.GetIDsOfNames({QStringLiteral("add"), QStringLiteral("VALUE"), QStringLiteral("Name"),
                                    QStringLiteral("shared")},
                                   &ids),
              S_OK);
    EXPECT_EQ(ids, (std::vector<DISPID>{1, 4, 0x10001, 2}));  // Shared of the derived table hides the base's
    EXPECT_EQ(object.GetIDsOfNames({QStringLiteral("Add"), QStringLiteral("Nope")}, &ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    Variant result;
    ASSERT_EQ(object.Invoke(0x10001, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.String(), QStringLiteral("base"));
    EXPECT_EQ(object.Invoke(0x10002, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.Int64(), 1);
    EXPECT_EQ(object.Invoke(0x10009, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object.Invoke(0x30001, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object.Invoke(0, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
}

TEST(DispatchObjectTest, ArgumentsAreConvertedOrRefused)
{
    DerivedObject object;
    Variant result;
    ASSERT_EQ(object.InvokeByName(QStringLiteral("Add"), DISPATCH_METHOD,
                                  {Variant::FromString(QStringLiteral(" 40 ")), Variant::FromR8(2.4)}, &result),
              S_OK);
    EXPECT_EQ(result.Int64(), 42);

    DispatchError error;
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Add"), DISPATCH_METHOD,
                                  {Variant::FromI4(1), Variant::FromString(QStringLiteral("x"))}, &result, &error),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(error.argumentError, 1u);
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Add"), DISPATCH_METHOD, {Variant::FromI4(1)}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Add"), DISPATCH_METHOD,
                                  {Variant::FromI4(1), Variant::FromI4(1), Variant::FromI4(1)}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Add"), DISPATCH_METHOD, {Variant::Missing(), Variant::FromI4(1)},
                                  &result),
              DISP_E_PARAMNOTFOUND);

    // A missing trailing VARIANT reaches the body as the missing value.
    ASSERT_EQ(object.InvokeByName(QStringLiteral("Optional"), DISPATCH_METHOD,
                                  {Variant::FromString(QStringLiteral("a"))}, &result),
              S_OK);
    EXPECT_EQ(result.Bool(), VARIANT_TRUE);
}

TEST(DispatchObjectTest, PropertiesReadWriteAndRefuseWrongDirections)
{
    DerivedObject object;
    Variant result;
    ASSERT_EQ(object.InvokeByName(QStringLiteral("Value"), DISPATCH_PROPERTYPUT, {Variant::FromString(QStringLiteral("7"))},
                                  &result),
              S_OK);
    ASSERT_EQ(object.InvokeByName(QStringLiteral("value"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result, Variant::FromI4(7));
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Name"), DISPATCH_PROPERTYPUT, {Variant::FromI4(1)}, &result),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Add"), DISPATCH_PROPERTYPUT, {Variant::FromI4(1)}, &result),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Value"), DISPATCH_PROPERTYPUT, {}, &result), DISP_E_BADPARAMCOUNT);
}

TEST(DispatchObjectTest, RaisedErrorsCarryCodeAndText)
{
    DerivedObject object;
    Variant result;
    DispatchError error;
    EXPECT_EQ(object.InvokeByName(QStringLiteral("Fail"), DISPATCH_METHOD, {}, &result, &error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.code, eorvErrInvalidItem);
    EXPECT_EQ(error.text, QStringLiteral("gone"));
    EXPECT_EQ(CDispatchException(eorvErrAbort, QString()).Text(), QStringLiteral("Macro Error"));
}

TEST(DispatchObjectTest, LastReleaseDeletes)
{
    BaseObject::destroyed = 0;
    auto* object = new DerivedObject;
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(BaseObject::destroyed, 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(BaseObject::destroyed, 1);
}

TEST(MethodFrameTest, ExceptionsGoOnOnlyWhileAMacroRuns)
{
    bool macroRunning = false;
    const MethodFrame frame{"Test::Member", QStringLiteral("Test::Member(this:%p)"),
                            [&] { return macroRunning; }};
    const int result = RunInMethodFrame(frame, []() -> int { throw std::runtime_error("x"); });
    EXPECT_EQ(result, 0);
    macroRunning = true;
    EXPECT_THROW(RunInMethodFrame(frame, []() -> int { throw CDispatchException(eorvErrAbort, QString()); }),
                 CDispatchException);
    EXPECT_EQ(RunInMethodFrame(frame, [] { return 5; }), 5);
}

// Each run logs its entry line as it stands (never as a format) at level 1
// on "KOVA"; a catch logs the quoted log name at level 15.
TEST(MethodFrameTest, EntryAndCatchAreLoggedOnKova)
{
    orvia::test::LogCapture log;
    const MethodFrame frame{"Test::Member", QStringLiteral("Test::Member(this:%p,text=\"100%s\")"), {}};
    RunInMethodFrame(frame, [] {});
    RunInMethodFrame(frame, [] { throw CDispatchException(eorvErrAbort, QString()); });
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Test::Member(this:%p,text=\"100%s\")"},
        {1, "Test::Member(this:%p,text=\"100%s\")"},
        {15, "\"Test::Member\" caught exception"},
    };
    const std::vector<std::pair<int, std::string>> lines = log.LevelLines("KOVA");
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, expected[i].first) << i;
        // Each line follows its thread prefix.
        EXPECT_TRUE(lines[i].second.ends_with(": " + expected[i].second)) << lines[i].second;
    }
}

} // namespace
