#include "platform/dispatch/Variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using orvia::Variant;

TEST(VariantTest, ConvertsValuesToText)
{
    const struct
    {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(), ""},
        {Variant::FromI1(-5), "-5"},
        {Variant::FromI2(-32768), "-32768"},
        {Variant::FromI4(std::numeric_limits<int32_t>::min()), "-2147483648"},
        {Variant::FromI8(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Variant::FromInt(12), "12"},
        {Variant::FromUI1(255), "255"},
        {Variant::FromUI2(65535), "65535"},
        {Variant::FromUI4(4294967295u), "4294967295"},
        {Variant::FromUI8(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Variant::FromUInt(7), "7"},
        {Variant::FromR8(0.1), "0.1"},
        {Variant::FromR8(-2.5), "-2.5"},
        {Variant::FromR8(100.0), "100"},
        {Variant::FromR8(1e20), "1E+20"},
        {Variant::FromR8(1.5e-7), "1.5E-07"},
        {Variant::FromR8(0.30000000000000004), "0.30000000000000004"},
        {Variant::FromR4(0.1f), "0.1"},
        {Variant::FromR4(3.14159274f), "3.1415927"},
        {Variant::FromBool(true), "True"},
        {Variant::FromBool(false), "False"},
        {Variant::FromString(QStringLiteral("text")), "text"},
    };
    for (const auto& c : cases) {
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(c.value.ChangeTypeToString(&text), orvia::S_OK) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << "type " << c.value.Type();
    }
}

TEST(VariantTest, KindsWithoutTextFailToConvert)
{
    int object = 0;
    for (const Variant& value : {Variant::Null(), Variant::Missing(), Variant::FromError(0),
                                 Variant::FromDispatch(&object), Variant::FromArray({Variant::FromI4(1)})}) {
        QString text;
        EXPECT_EQ(value.ChangeTypeToString(&text), orvia::DISP_E_TYPEMISMATCH) << "type " << value.Type();
    }
    EXPECT_EQ(Variant::FromI4(1).ChangeTypeToString(nullptr), orvia::E_POINTER);
}

TEST(VariantTest, ReferencesAreFollowed)
{
    Variant target = Variant::FromI4(42);
    Variant first = Variant::FromByRef(&target);
    const Variant second = Variant::FromByRef(&first);
    EXPECT_EQ(second.Type(), orvia::VT_BYREF | orvia::VT_VARIANT);

    Variant copy;
    ASSERT_EQ(second.CopyDeref(&copy), orvia::S_OK);
    EXPECT_EQ(copy, target);
    QString text;
    EXPECT_EQ(second.ChangeTypeToString(&text), orvia::S_OK);
    EXPECT_EQ(text, QStringLiteral("42"));

    EXPECT_EQ(Variant::FromByRef(nullptr).CopyDeref(&copy), orvia::E_POINTER);
    EXPECT_EQ(copy.Type(), orvia::VT_EMPTY);

    // A reference cycle is refused, not followed for ever.
    Variant a;
    Variant b = Variant::FromByRef(&a);
    a = Variant::FromByRef(&b);
    EXPECT_EQ(a.CopyDeref(&copy), orvia::E_INVALIDARG);
    EXPECT_EQ(a.ChangeTypeToString(&text), orvia::E_INVALIDARG);
}

TEST(VariantTest, MissingArgumentAndTypedReaders)
{
    const Variant missing = Variant::Missing();
    EXPECT_EQ(missing.Type(), orvia::VT_ERROR);
    EXPECT_EQ(missing.Error(), orvia::DISP_E_PARAMNOTFOUND);
    EXPECT_TRUE(missing.IsMissing());
    EXPECT_FALSE(Variant::FromError(0).IsMissing());

    EXPECT_EQ(Variant::FromBool(true).Bool(), orvia::VARIANT_TRUE);
    EXPECT_EQ(Variant::FromUI8(std::numeric_limits<uint64_t>::max()).UInt64(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Variant::FromR4(1.5f).Real(), 1.5);
    EXPECT_EQ(Variant::FromI2(-3).Real(), -3.0);
    // A reader of another kind gives a zero value, never a reinterpretation.
    const Variant text = Variant::FromString(QStringLiteral("12"));
    EXPECT_EQ(text.Int64(), 0);
    EXPECT_EQ(text.Dispatch(), nullptr);
    EXPECT_EQ(Variant::FromI4(5).String(), QString());
    EXPECT_TRUE(Variant::FromI4(5).Array().empty());
    EXPECT_EQ(Variant::FromI4(5).ByRef(), nullptr);
}

TEST(VariantTest, ArraysAreCopiedByValue)
{
    Variant original = Variant::FromArray({Variant::FromI4(1), Variant::FromString(QStringLiteral("two"))});
    Variant copy = original;
    original = Variant();
    ASSERT_EQ(copy.Array().size(), 2u);
    EXPECT_EQ(copy.Array()[1].String(), QStringLiteral("two"));
    EXPECT_EQ(copy.Type(), orvia::VT_ARRAY | orvia::VT_VARIANT);
}

} // namespace

namespace {

using orvia::Variant;

TEST(VariantChangeTypeTest, ToI4FollowsTheAutomationRules)
{
    struct Case
    {
        Variant value;
        orvia::HRESULT hr;
        int32_t expected;
    };
    const Case cases[] = {
        {Variant::FromR8(2.5), orvia::S_OK, 2},
        {Variant::FromR8(3.5), orvia::S_OK, 4},
        {Variant::FromR8(-1.5), orvia::S_OK, -2},
        {Variant::FromBool(true), orvia::S_OK, -1},
        {Variant(), orvia::S_OK, 0},
        {Variant::FromString(QStringLiteral(" 12 ")), orvia::S_OK, 12},
        {Variant::FromString(QStringLiteral("12abc")), orvia::DISP_E_TYPEMISMATCH, 0},
        {Variant::FromString(QString()), orvia::DISP_E_TYPEMISMATCH, 0},
        {Variant::FromR8(3e9), orvia::DISP_E_OVERFLOW, 0},
        {Variant::FromUI4(0x80000000u), orvia::DISP_E_OVERFLOW, 0},
        {Variant::Null(), orvia::DISP_E_TYPEMISMATCH, 0},
        {Variant::Missing(), orvia::DISP_E_TYPEMISMATCH, 0},
        {Variant::FromArray({Variant::FromI4(1)}), orvia::DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        int32_t out = 0;
        EXPECT_EQ(c.value.ChangeTypeToI4(&out), c.hr) << orvia::VARTYPE(c.value.Type());
        if (c.hr == orvia::S_OK) {
            EXPECT_EQ(out, c.expected);
        }
    }
}

TEST(VariantChangeTypeTest, TypedArraysKeepTheirElementKind)
{
    const Variant texts = Variant::FromTypedArray(orvia::VT_BSTR, {Variant::FromString(QStringLiteral("a"))});
    EXPECT_EQ(texts.Type(), orvia::VT_ARRAY | orvia::VT_BSTR);
    EXPECT_EQ(texts.Dimensions(), 1);
    const Variant mixed = Variant::FromTypedArray(orvia::VT_R8, {Variant::FromI4(1)});
    EXPECT_EQ(mixed.Type(), orvia::VT_ERROR);
    EXPECT_EQ(Variant::FromTypedArray(orvia::VT_R8, {Variant::FromR8(1)}, 2).Dimensions(), 2);

    Variant target = Variant::FromString(QStringLiteral("x"));
    const Variant ref = Variant::FromTypedByRef(&target);
    EXPECT_EQ(ref.Type(), orvia::VT_BYREF | orvia::VT_BSTR);
    Variant converted;
    ASSERT_EQ(ref.ChangeType(orvia::VT_BSTR, &converted), orvia::S_OK);
    EXPECT_EQ(converted.String(), QStringLiteral("x"));
    EXPECT_EQ(Variant::FromI4(1).ChangeType(orvia::VT_UI8, &converted), orvia::DISP_E_BADVARTYPE);
}

} // namespace
