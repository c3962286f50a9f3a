// Font objects as scripts use them: the 2D font over its own copy or over
// a source's records (refused once the source is gone), the 3D font with
// its 3D settings and borders, and the edge and border objects they hand
// out, with the borders' key-framed parameters.

#include "automation/textproxies/Font3DEffects.h"
#include "automation/textproxies/Font3DProxy.h"
#include "automation/textproxies/FontEdgeProxy.h"
#include "automation/textproxies/FontProxy.h"
#include "automation/textproxies/FontRecords.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/safety/LivenessToken.h"
#include "scene/primitive/EdgeParamStore.h"
#include "scene/primitive/EdgeParamTable.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FontMacroRunning : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
};

Variant FontGet(CDispatchObject& object, const char* name, std::vector<Variant> index = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, std::move(index), &result);
    return result;
}

void FontPut(CDispatchObject& object, const char* name, Variant value)
{
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr), S_OK)
        << name;
}

Variant FontCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

LogFontA FontNamed(const char* face, int32_t weight)
{
    LogFontA font;
    std::strncpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
    font.lfHeight = 40;
    font.lfWeight = weight;
    return font;
}

// Releases the dispatch objects a test made.
class FontObjects : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (CDispatchObject* object : m_made)
            object->Release();
    }
    template <class T>
    T& Keep(T* object)
    {
        EXPECT_NE(object, nullptr);
        m_made.push_back(object);
        return *object;
    }
    CDispatchObject& KeepResult(const Variant& value) { return Keep(DispatchOf(value)); }

    std::vector<CDispatchObject*> m_made;
};

TEST_F(FontObjects, BoldAndWeightMeetAboveSixHundred)
{
    auto& font = Keep(new CFontProxy(CFontRecords::Copy(FontNamed("NoSuchFace", 400), EFFPAR())));
    FontPut(font, "Bold", Variant::FromBool(true));
    EXPECT_EQ(FontGet(font, "Weight").Int64(), CFontProxy::kBoldWeight);
    EXPECT_TRUE(FontGet(font, "Bold").Bool());
    for (const auto& [weight, bold] : {std::pair{601, true}, std::pair{600, false}}) {
        FontPut(font, "Weight", Variant::FromI4(weight));
        EXPECT_EQ(FontGet(font, "Bold").Bool() != 0, bold) << weight;
    }
    FontPut(font, "Name", Variant::FromString(QStringLiteral("Not Installed Anywhere")));
    EXPECT_EQ(FontGet(font, "Name").String(), QStringLiteral("NoSuchFace")) << "a face not installed changes nothing";
    FontPut(font, "Style", Variant::FromString(QStringLiteral("Heavy Oblique")));
    EXPECT_EQ(FontGet(font, "Style").String(), QStringLiteral("Heavy Oblique"));
    EXPECT_EQ(FontGet(font, "Weight").Int64(), 600) << "a style the face lacks keeps the weight";
}

// Face and style changes look the face up among the installed fonts
// (DejaVu Sans: Book, Bold, Oblique, Bold Oblique and its narrow members).
TEST_F(FontObjects, FaceAndStyleChangesLookTheFaceUp)
{
    auto& font = Keep(new CFontProxy(CFontRecords::Copy(FontNamed("Liberation Sans", 700), EFFPAR())));
    EXPECT_EQ(FontGet(font, "Style").String(), QStringLiteral("Bold")) << "made with the style of its weight";
    FontPut(font, "Name", Variant::FromString(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(FontGet(font, "Name").String(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(FontGet(font, "Style").String(), QStringLiteral("Bold")) << "the new face's style of weight 700";

    FontPut(font, "Weight", Variant::FromI4(350));
    EXPECT_EQ(FontGet(font, "Weight").Int64(), 350) << "a weight is stored unchecked";
    FontPut(font, "Name", Variant::FromString(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(FontGet(font, "Style").String(), QStringLiteral("Bold")) << "the same face is not looked up again";
    for (const char* other : {"dejavu sans", "No Such Face Anywhere"}) {
        FontPut(font, "Name", Variant::FromString(QString::fromLatin1(other)));
        EXPECT_EQ(FontGet(font, "Name").String(), QStringLiteral("DejaVu Sans")) << other;
        EXPECT_EQ(FontGet(font, "Style").String(), QStringLiteral("Bold")) << other;
    }

    FontPut(font, "Style", Variant::FromString(QStringLiteral("bOLD oBLIQUE")));
    EXPECT_EQ(FontGet(font, "Weight").Int64(), 700) << "a style in any letter case";
    EXPECT_TRUE(FontGet(font, "Italic").Bool());
    FontPut(font, "Style", Variant::FromString(QStringLiteral("Book")));
    EXPECT_EQ(FontGet(font, "Weight").Int64(), 400);
    EXPECT_FALSE(FontGet(font, "Italic").Bool());

    Variant result;
    EXPECT_NE(font.InvokeByName(QStringLiteral("Border"), DISPATCH_PROPERTYGET, {Variant::FromI4(0)}, &result), S_OK)
        << "a 2D font has no borders";
}

TEST_F(FontObjects, FaceNamesOfTwoHundredCharactersFitTheField)
{
    const QString longName(200, QLatin1Char('F'));
    auto& font = Keep(new CFontProxy(CFontRecords::Copy(FontNamed("DejaVu Sans", 400), EFFPAR())));
    FontPut(font, "Name", Variant::FromString(longName));
    FontPut(font, "Style", Variant::FromString(longName));
    EXPECT_EQ(FontGet(font, "Name").String(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(FontGet(font, "Style").String(), longName) << "a style the face lacks is kept as the style name";
    EXPECT_EQ(FontGet(font, "Weight").Int64(), 400);
}

TEST_F(FontObjects, DefaultSpaceWidthMeasuresTheSpaceAndStoresIt)
{
    // DejaVu Sans: a space of 651 of 2048 units, a cell of 1901 + 483 units.
    struct Case
    {
        const char* face;
        int32_t height;
        int64_t width;
    };
    const Case cases[] = {
        {"DejaVu Sans", -100, 32},  // the em: 651 * 100 / 2048
        {"DejaVu Sans", 100, 27},   // the cell: an em of 100 * 2048 / 2384
        {"DejaVu Sans", -2048, 651},
        {"NoSuchFace", -100, 32},   // drawn in the default family
        {"DejaVu Sans", 0, 7},      // no size: the stored width stands
    };
    for (const Case& c : cases) {
        LogFontA record = FontNamed(c.face, 400);
        record.lfHeight = c.height;
        EFFPAR effects;
        effects.spaceWidth = 7;
        auto& font = Keep(new CFontProxy(CFontRecords::Copy(record, effects)));
        EXPECT_EQ(FontGet(font, "DefaultSpaceWidth").Int64(), c.width) << c.face << " " << c.height;
        EXPECT_EQ(FontGet(font, "SpaceWidth").Int64(), c.width) << "stored as the space width";
    }
}

TEST_F(FontObjects, EdgeCountAndEdgesStayWithinTheSlots)
{
    auto& font = Keep(new CFontProxy(CFontRecords::Copy(FontNamed("Face", 400), EFFPAR())));
    FontPut(font, "EdgeCount", Variant::FromI4(2));
    for (int32_t refused : {6, -1}) {
        FontPut(font, "EdgeCount", Variant::FromI4(refused));
        EXPECT_EQ(FontGet(font, "EdgeCount").Int64(), 2) << refused;
    }
    FontPut(font, "EdgeCount", Variant::FromI4(5));
    EXPECT_EQ(FontGet(font, "EdgeCount").Int64(), 5);
    EXPECT_EQ(FontGet(font, "Edge", {Variant::FromI4(5)}).Dispatch(), nullptr);
    EXPECT_EQ(FontGet(font, "Edge", {Variant::FromI4(-1)}).Dispatch(), nullptr);
    CDispatchObject& edge = KeepResult(FontGet(font, "Edge", {Variant::FromI4(4)}));
    FontPut(edge, "EdgeSize", Variant::FromI4(9));
    EXPECT_EQ(FontGet(edge, "EdgeSize").Int64(), 9);
}

TEST_F(FontObjects, FaceColourAndTextureSwitches)
{
    EFFPAR effects;
    effects.faceHasTexture = 1;
    effects.faceHasRamp = 1;
    std::strcpy(effects.faceTexture, "/textures/gold.png");
    auto& font = Keep(new CFontProxy(CFontRecords::Copy(FontNamed("Face", 400), effects)));
    FontPut(font, "Color", Variant::FromI4(0x00FF00));
    EXPECT_FALSE(FontGet(font, "HasTexture").Bool());
    EXPECT_FALSE(FontGet(font, "HasRamp").Bool());
    EXPECT_EQ(FontGet(font, "TexturePath").String(), QStringLiteral("/textures/gold.png"));

    FontPut(font, "TexturePath", Variant::FromString(QStringLiteral("/textures/silver.png")));
    EXPECT_TRUE(FontGet(font, "HasTexture").Bool());
    FontPut(font, "TexturePath", Variant::FromString(QString()));
    EXPECT_FALSE(FontGet(font, "HasTexture").Bool());

    // A path longer than the field is cut to it, terminator included.
    const QString longPath = QStringLiteral("/") + QString(400, QLatin1Char('p'));
    FontPut(font, "TexturePath", Variant::FromString(longPath));
    EXPECT_EQ(FontGet(font, "TexturePath").String(), longPath.left(kTexturePathSize - 1));
}

TEST_F(FontObjects, SameRecordsAreTheSameFontUntilACopyChanges)
{
    LogFontA font = FontNamed("Face", 400);
    EFFPAR effects;
    auto alive = LivenessToken::Make();
    auto& first = Keep(new CFontProxy(CFontRecords::Refer(&font, &effects, alive)));
    auto& second = Keep(new CFontProxy(CFontRecords::Refer(&font, &effects, alive)));
    auto& copy = Keep(new CFontProxy(CFontRecords::Copy(font, effects)));
    EXPECT_TRUE(FontCall(first, "IsSame", {DispatchValue(&second)}).Bool());
    EXPECT_TRUE(FontCall(first, "IsSame", {DispatchValue(&copy)}).Bool());
    FontPut(copy, "Kerning", Variant::FromI4(3));
    EXPECT_FALSE(FontCall(first, "IsSame", {DispatchValue(&copy)}).Bool());
    auto& edge = Keep(new CFontEdgeProxy(CFontRecords::Copy(font, effects), 0));
    EXPECT_FALSE(FontCall(first, "IsSame", {DispatchValue(&edge)}).Bool()) << "an edge is no font";
    EXPECT_FALSE(FontCall(first, "IsSame", {DispatchValue(nullptr)}).Bool());

    // A referring object writes into its source at once.
    FontPut(first, "Height", Variant::FromI4(72));
    EXPECT_EQ(font.lfHeight, 72);
}

TEST_F(FontObjects, AFontWhoseSourceIsGoneIsAnInvalidItem)
{
    LogFontA font = FontNamed("Face", 400);
    EFFPAR effects;
    auto alive = LivenessToken::Make();
    auto& proxy = Keep(new CFontProxy(CFontRecords::Refer(&font, &effects, alive)));
    auto& edge = KeepResult([&] {
        FontPut(proxy, "EdgeCount", Variant::FromI4(1));
        return FontGet(proxy, "Edge", {Variant::FromI4(0)});
    }());
    alive->Detach();
    FontMacroRunning macro;
    ScopedService<IMacroEngine> running(&macro);
    for (CDispatchObject* object : {static_cast<CDispatchObject*>(&proxy), &edge}) {
        DispatchError error;
        Variant result;
        EXPECT_EQ(object->InvokeByName(QStringLiteral("Color"), DISPATCH_PROPERTYGET, {}, &result, &error),
                  DISP_E_EXCEPTION);
        EXPECT_EQ(error.code, eorvErrInvalidItem);
    }
}

TEST_F(FontObjects, EdgeTypesColoursAndTextures)
{
    EFFPAR effects;
    effects.edgeCount = 1;
    effects.edgeHasTexture[0] = 1;
    effects.edgeHasRamp[0] = 1;
    auto& edge = Keep(new CFontEdgeProxy(CFontRecords::Copy(FontNamed("Face", 400), effects), 0));
    FontPut(edge, "Type", Variant::FromI4(1));
    for (int32_t refused : {4, -1}) {
        FontPut(edge, "Type", Variant::FromI4(refused));
        EXPECT_EQ(FontGet(edge, "Type").Int64(), 1) << refused;
    }
    FontPut(edge, "Type", Variant::FromI4(3));
    EXPECT_EQ(FontGet(edge, "Type").Int64(), 3);
    FontPut(edge, "Color", Variant::FromI4(0x123456));
    EXPECT_EQ(FontGet(edge, "Color").Int64(), 0x123456);
    EXPECT_FALSE(FontGet(edge, "HasTexture").Bool());
    EXPECT_FALSE(FontGet(edge, "HasRamp").Bool());
    FontPut(edge, "HasRamp", Variant::FromBool(true));
    FontPut(edge, "TexturePath", Variant::FromString(QString()));
    EXPECT_TRUE(FontGet(edge, "HasRamp").Bool()) << "an empty path leaves the ramp";
    FontPut(edge, "TexturePath", Variant::FromString(QString(300, QLatin1Char('e'))));
    EXPECT_EQ(FontGet(edge, "TexturePath").String(), QString(kTexturePathSize - 1, QLatin1Char('e')));
    EXPECT_TRUE(FontGet(edge, "HasTexture").Bool());
    EXPECT_FALSE(FontGet(edge, "HasRamp").Bool());
}

class Font3DObjects : public FontObjects
{
protected:
    C3DFontProxy& MakeFont()
    {
        C3DFontEffects effects;
        effects.effects.edgeCount = 1;
        return Keep(new C3DFontProxy(CFontRecords::Copy3D(FontNamed("Face", 400), effects)));
    }
};

TEST_F(Font3DObjects, SpacingHeightAndEdgeCount)
{
    C3DFontProxy& font = MakeFont();
    std::shared_ptr<CFontRecords> records = font.Records();
    const auto mask = [&] {
        uint32_t value = 0;
        records->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* e) { value = e->changeMask; });
        return value;
    };
    FontPut(font, "Height", Variant::FromI4(30));
    ASSERT_NE(mask() & C3DFontEffects::kChangedFace, 0u);
    FontPut(font, "Spacing3D", Variant::FromR8(1000.0));
    EXPECT_EQ(FontGet(font, "Spacing3D").Real(), 0.0);
    EXPECT_NE(mask() & C3DFontEffects::kChangedFace, 0u) << "a refused spacing changes nothing";
    FontPut(font, "Spacing3D", Variant::FromR8(0.0));
    EXPECT_EQ(mask() & C3DFontEffects::kChangedFace, 0u);
    FontPut(font, "Height", Variant::FromI4(31));
    EXPECT_NE(mask() & C3DFontEffects::kChangedFace, 0u);
    FontPut(font, "Kerning3D", Variant::FromR8(-1000.0));
    FontPut(font, "Kerning3D", Variant::FromR8(-999.0));
    EXPECT_EQ(FontGet(font, "Kerning3D").Real(), -999.0);
    FontPut(font, "CharacterDepth", Variant::FromR8(0.25));
    EXPECT_NE(mask() & C3DFontEffects::kChangedDepth, 0u);

    FontPut(font, "EdgeCount", Variant::FromI4(3));
    EXPECT_EQ(FontGet(font, "EdgeCount").Int64(), 1) << "a 3D font's edge count cannot be set";
}

// A 3D font looks a face up in its own character set first, then takes
// the face's own (DejaVu Sans has Cyrillic and Western pages, no Japanese).
TEST_F(Font3DObjects, ANewFaceIsLookedUpInTheFontsCharacterSetFirst)
{
    constexpr uint8_t kCyrillic = 204;
    constexpr uint8_t kJapanese = 128;
    constexpr uint8_t kWestern = 0;
    struct Case
    {
        uint8_t charSet;
        uint8_t expected;
    };
    for (const Case& c : {Case{kCyrillic, kCyrillic}, Case{kJapanese, kWestern}}) {
        LogFontA record = FontNamed("Liberation Sans", 400);
        record.lfCharSet = c.charSet;
        auto& font = Keep(new C3DFontProxy(CFontRecords::Copy3D(record, C3DFontEffects())));
        std::shared_ptr<CFontRecords> records = font.Records();
        FontPut(font, "Name", Variant::FromString(QStringLiteral("DejaVu Sans")));
        uint8_t charSet = 0xFF;
        uint32_t mask = 0;
        records->Reach([&](LogFontA& f, EFFPAR&, C3DFontEffects* e) {
            charSet = f.lfCharSet;
            mask = e->changeMask;
        });
        EXPECT_EQ(FontGet(font, "Name").String(), QStringLiteral("DejaVu Sans")) << int(c.charSet);
        EXPECT_EQ(charSet, c.expected) << int(c.charSet);
        EXPECT_NE(mask & C3DFontEffects::kChangedFace, 0u) << "the template learns of the new face";
        EXPECT_EQ(FontGet(font, "Style").String(), QStringLiteral("Book"));
    }

    auto& unknown = MakeFont();
    std::shared_ptr<CFontRecords> records = unknown.Records();
    FontPut(unknown, "Name", Variant::FromString(QStringLiteral("No Such Face Anywhere")));
    uint32_t mask = 0;
    records->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* e) { mask = e->changeMask; });
    EXPECT_EQ(FontGet(unknown, "Name").String(), QStringLiteral("Face"));
    EXPECT_EQ(mask & C3DFontEffects::kChangedFace, 0u);
    EXPECT_EQ(FontGet(unknown, "Border", {Variant::FromI4(static_cast<int32_t>(FontGet(unknown, "BorderCount").Int64()))}).Dispatch(),
              nullptr);
}

TEST_F(Font3DObjects, EdgeObjectsOfA3DFontAnswerOnlyToColour)
{
    C3DFontProxy& font = MakeFont();
    CDispatchObject& edge = KeepResult(FontGet(font, "Edge", {Variant::FromI4(0)}));
    EXPECT_STREQ(edge.ClassName(), "C3DFontEdgeProxy");
    FontPut(edge, "Color", Variant::FromI4(0x0000FF));
    FontPut(edge, "Type", Variant::FromI4(2));
    EXPECT_EQ(FontGet(edge, "Color").Int64(), 0);
    EXPECT_EQ(FontGet(edge, "Type").Int64(), 0);
    const Variant set = FontCall(edge, "SetKeyParam", {Variant::FromString(QStringLiteral("color")), Variant::FromI4(0),
                                                       Variant::FromString(QStringLiteral("Default")),
                                                       Variant::FromI4(0x00FF00)});
    EXPECT_FALSE(set.Bool());
    EXPECT_EQ(FontGet(edge, "Color").Int64(), 0x00FF00);
    EXPECT_EQ(FontCall(edge, "GetKeyParam", {Variant::FromString(QStringLiteral("Strength")), Variant::FromI4(0),
                                             Variant::FromString(QStringLiteral("Default"))})
                  .Type(),
              VT_EMPTY);
}

TEST_F(Font3DObjects, BorderKeyParametersCrossInScriptUnits)
{
    C3DFontProxy& font = MakeFont();
    EXPECT_EQ(FontGet(font, "Border", {Variant::FromI4(0)}).Dispatch(), nullptr);
    FontPut(font, "BorderCount", Variant::FromI4(1));
    EXPECT_EQ(FontGet(font, "BorderCount").Int64(), 1);
    CDispatchObject& border = KeepResult(FontGet(font, "Border", {Variant::FromI4(0)}));
    const auto get = [&](const char* name, int32_t frame = 10, const char* transition = "Default") {
        return FontCall(border, "GetKeyParam", {Variant::FromString(QString::fromLatin1(name)), Variant::FromI4(frame),
                                                Variant::FromString(QString::fromLatin1(transition))});
    };
    const auto set = [&](const char* name, Variant value, int32_t frame = 10) {
        return FontCall(border, "SetKeyParam", {Variant::FromString(QString::fromLatin1(name)), Variant::FromI4(frame),
                                                Variant::FromString(QStringLiteral("Default")), std::move(value)})
            .Bool();
    };

    EXPECT_FALSE(set("Strength", Variant::FromI4(25))) << "a written key still answers FALSE";
    EXPECT_NEAR(get("Strength").Real(), 25.0, 1e-5);
    double stored = 0.0;
    font.Records()->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* e) {
        stored = e->borders->GetKeyParams(0, "Default", 10).keys[edgeparam::kStrength].value;
    });
    EXPECT_NEAR(stored, 2.5, 1e-6);

    set("Color", Variant::FromI4(255));
    for (const char* corner : {"Color", "Color.TopLeft", "Color.BottomLeft", "color.bottomright", "Color.TopRight"})
        EXPECT_EQ(get(corner).Int64(), 255) << corner;
    font.Records()->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* e) {
        EdgeKeyParamSet keys = e->borders->GetKeyParams(0, "Default", 10);
        keys.keys[edgeparam::kColor2R + 1].value = 0.5;
        keys.flags[edgeparam::kColor2R + 1] = edgeparam::kFlagValue;
        e->borders->SetKeyParams(0, "Default", keys);
    });
    EXPECT_EQ(get("Color.BottomLeft").Int64(), 255 + (127 << 8)) << "0.5 reads as 127";

    set("offset.x", Variant::FromR8(0.75));
    EXPECT_DOUBLE_EQ(get("Offset.X").Real(), 0.75);

    // A transition not there yet comes with its defaults.
    EXPECT_DOUBLE_EQ(get("StdDev", 0, "Out").Real(), 5.0);
    EXPECT_NEAR(get("Strength", 0, "Out").Real(), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(get("Scale.X", 0, "Out").Real(), 1.0);
    EXPECT_EQ(get("Nothing").Type(), VT_EMPTY);
    EXPECT_EQ(get("Strength", -1).Type(), VT_EMPTY) << "a negative frame is refused";

    // Softness: the border's mode, 0 to 2.
    EXPECT_TRUE(set("Softness", Variant::FromI4(3)));
    EXPECT_TRUE(set("Softness", Variant::FromI4(2)));
    int32_t softness = -1;
    font.Records()->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* e) { softness = e->borders->GetEdge(0)->softness; });
    EXPECT_EQ(softness, 2);

    // Interpolation of "Enabled" writes nothing.
    EXPECT_FALSE(FontCall(border, "SetKeyInterpolation",
                          {Variant::FromString(QStringLiteral("Enabled")), Variant::FromI4(20),
                           Variant::FromString(QStringLiteral("Default")), Variant::FromI4(2), Variant::FromI4(3)})
                     .Bool());
    int32_t keyedAt20 = 0;
    font.Records()->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* e) {
        for (const auto& [name, params] : *e->borders->GetEdge(0)->transitions)
            keyedAt20 += static_cast<int32_t>(params->at(edgeparam::kEnabled)->keyFlags.count(20));
    });
    EXPECT_EQ(keyedAt20, 0);
}

TEST_F(Font3DObjects, ABorderCountNoTextCouldHoldIsRefusedAndTheBordersStay)
{
    C3DFontProxy& font = MakeFont();
    FontPut(font, "BorderCount", Variant::FromI4(2));
    for (const int32_t count : {CEdgeParamStore::kMostEdges + 1, std::numeric_limits<int32_t>::max(), -1}) {
        FontPut(font, "BorderCount", Variant::FromI4(count));
        EXPECT_EQ(FontGet(font, "BorderCount").Int64(), 2) << count;
    }
    FontPut(font, "BorderCount", Variant::FromI4(CEdgeParamStore::kMostEdges));
    EXPECT_EQ(FontGet(font, "BorderCount").Int64(), CEdgeParamStore::kMostEdges);
}

TEST_F(Font3DObjects, ABorderBeyondTheEdgeSlotsReachesNoSlot)
{
    C3DFontProxy& font = MakeFont();
    FontPut(font, "BorderCount", Variant::FromI4(8));
    CDispatchObject& border = KeepResult(FontGet(font, "Border", {Variant::FromI4(7)}));
    FontPut(border, "EdgeSize", Variant::FromI4(5));
    EXPECT_EQ(FontGet(border, "EdgeSize").Int64(), 0);
    EXPECT_EQ(FontGet(border, "TexturePath").String(), QString());
    EXPECT_FALSE(FontCall(border, "SetKeyParam", {Variant::FromString(QStringLiteral("StdDev")), Variant::FromI4(0),
                                                  Variant::FromString(QStringLiteral("Default")), Variant::FromR8(2.0)})
                     .Bool());
    EXPECT_DOUBLE_EQ(FontCall(border, "GetKeyParam", {Variant::FromString(QStringLiteral("StdDev")), Variant::FromI4(0),
                                                      Variant::FromString(QStringLiteral("Default"))})
                         .Real(),
                     2.0)
        << "the border's keys are its own";
}

} // namespace

namespace {

TEST(Font3DEffectsCopy, ACopyCarriesTheBordersAndTheirKeysApart)
{
    using namespace orvia;
    C3DFontEffects original;
    original.borders->SetEdgeCount(2);
    EdgeKeyParamSet keys = original.borders->GetKeyParams(1, "Out", 12);
    keys.keys[edgeparam::kStdDev].value = 7.5;
    keys.flags[edgeparam::kStdDev] = edgeparam::kFlagValue;
    ASSERT_EQ(original.borders->SetKeyParams(1, "Out", keys), 1);
    original.borders->GetEdge(0)->softness = 2;

    C3DFontEffects copy(original);
    ASSERT_EQ(copy.borders->GetEdgeCount(), 2);
    EXPECT_EQ(copy.borders->GetEdge(0)->softness, 2);
    EXPECT_DOUBLE_EQ(copy.borders->GetKeyParams(1, "Out", 12).keys[edgeparam::kStdDev].value, 7.5);

    // Changing the copy leaves the original as it was.
    EdgeKeyParamSet changed = copy.borders->GetKeyParams(1, "Out", 12);
    changed.keys[edgeparam::kStdDev].value = 1.0;
    changed.flags[edgeparam::kStdDev] = edgeparam::kFlagValue;
    copy.borders->SetKeyParams(1, "Out", changed);
    copy.borders->SetEdgeCount(1);
    EXPECT_EQ(original.borders->GetEdgeCount(), 2);
    EXPECT_DOUBLE_EQ(original.borders->GetKeyParams(1, "Out", 12).keys[edgeparam::kStdDev].value, 7.5);
}

} // namespace
