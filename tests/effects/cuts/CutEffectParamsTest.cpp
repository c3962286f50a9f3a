// The cut effects' parameter records in their three stored forms: the
// registry values of the "CutEffects" key (typed, range-checked, absent
// values keeping the field or, for the flags, clearing it), the archive
// record (version 2 and version 1) with each kind's own fields, the named
// record of scenes and playlists, and the direction texts that automation
// reads and writes.

#include "effects/cuts/CutEffect.h"
#include "effects/cuts/CutEffectParams.h"
#include "effects/cuts/CutHingeParams.h"
#include "effects/cuts/CutPageTurnParams.h"
#include "effects/cuts/CutPushParams.h"
#include "effects/cuts/CutWipeParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/registry/RegKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

namespace {

using orvia::CCutEffect;
using orvia::CCutEffectParams;

using orvia::RegKey;

std::vector<uint8_t> Stored(CCutEffectParams& params)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        params.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Load(CCutEffectParams& params, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    params.Serialize(ar);
}

std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> bytes;
    for (const int32_t word : words) {
        uint8_t b[4];
        std::memcpy(b, &word, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    return bytes;
}

RegKey KeyWith(std::initializer_list<std::pair<const char*, uint32_t>> values)
{
    RegKey key(QStringLiteral("CutEffects"));
    for (const auto& [name, value] : values)
        key.SetValue(QString::fromLatin1(name), CRegistryStore::Value::FromDword(value));
    return key;
}

TEST(CutEffectParams, KindsAreMadeByTheirExactNamesOnly)
{
    struct Case
    {
        const char* name;
        bool made;
    };
    const Case cases[] = {{"Dissolve", true}, {"Static", true},    {"Push", true},      {"Wipe", true},
                          {"Hinge", true},    {"Page Turn", true}, {"PageTurn", false}, {"dissolve", false},
                          {"WIPE", false},    {"None", false},     {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(CCutEffectParams::CreateParams(name) != nullptr, c.made);
        const auto effect = CCutEffect::CreateEffect(name, 20, false, nullptr);
        ASSERT_EQ(effect != nullptr, c.made);
        if (effect) {
            EXPECT_EQ(effect->GetName(), name);
            EXPECT_EQ(effect->GetLength(), 20);
            EXPECT_FALSE(effect->IsOutOnTop());
        }
    }
}

TEST(CutEffectParams, RegistryValuesOutOfRangeTakeTheirReplacements)
{
    struct Case
    {
        const char* name;
        uint32_t value;
        int32_t frames;
        int32_t interp;
        int32_t ease;
    };
    // Starting from frames 20, interpolation 4, ease length 9.
    const Case cases[] = {
        {"FRAMES IN", 5000, 15, 4, 9},        {"FRAMES IN", 0xFFFFFFFFu, 15, 4, 9}, {"FRAMES IN", 1000, 1000, 4, 9},
        {"FRAMES IN", 0, 0, 4, 9},            {"INTERP IN", 7, 20, 0, 9},           {"INTERP IN", 6, 20, 6, 9},
        {"EASELENGTH IN", 1001, 20, 4, 0},    {"EASELENGTH IN", 1000, 20, 4, 1000}, {"FRAMES OUT", 5, 20, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " = " << c.value);
        CCutEffectParams params(QStringLiteral("Dissolve"));
        params.m_nFrames = 20;
        params.m_nInterp = 4;
        params.m_nEaseLength = 9;
        params.LoadSettings(KeyWith({{c.name, c.value}}), QStringLiteral("IN"));
        EXPECT_EQ(params.m_nFrames, c.frames);
        EXPECT_EQ(params.m_nInterp, c.interp);
        EXPECT_EQ(params.m_nEaseLength, c.ease);
        EXPECT_FALSE(params.m_bPrimary) << "an absent PRIMARY value reads as false";
    }
}

TEST(CutEffectParams, RegistryValuesOfAnotherTypeCountAsAbsent)
{
    RegKey key(QStringLiteral("CutEffects"));
    key.SetValue(QStringLiteral("FRAMES IN"), CRegistryStore::Value::FromString(QStringLiteral("40")));
    key.SetValue(QStringLiteral("PRIMARY IN"), CRegistryStore::Value::FromString(QStringLiteral("1")));
    key.SetValue(QStringLiteral("DIRECTION IN"), CRegistryStore::Value::FromBinary({1, 0, 0, 0}));
    orvia::CCutPushParams push;
    push.m_nFrames = 20;
    push.LoadSettings(key, QStringLiteral("IN"));
    EXPECT_EQ(push.m_nFrames, 20);
    EXPECT_FALSE(push.m_bPrimary);
    EXPECT_EQ(push.m_nDirection, orvia::CCutPushParams::kDefaultDirection);
}

TEST(CutEffectParams, EachKindStoresAndLoadsItsRegistryValues)
{
    orvia::CCutHingeParams hinge;
    hinge.m_nFrames = 33;
    hinge.m_bPrimary = true;
    hinge.m_nInterp = 5;
    hinge.m_nEaseLength = 7;
    hinge.m_nDirection = 2;
    hinge.m_bFade = true;
    hinge.m_nOrientation = 0;
    RegKey key(QStringLiteral("CutEffects"));
    hinge.StoreSettings(key, QStringLiteral("OUT"));
    QStringList names;
    for (const RegKey::NamedValue& value : key.Values())
        names << value.name;
    EXPECT_EQ(names, (QStringList{"FRAMES OUT", "PRIMARY OUT", "INTERP OUT", "EASELENGTH OUT", "FADE OUT",
                                  "DIRECTION OUT", "ORIENTATION OUT"}));
    orvia::CCutHingeParams back;
    back.LoadSettings(key, QStringLiteral("OUT"));
    EXPECT_EQ(back.GetDescription(), QStringLiteral("Right, Inward"));
    EXPECT_TRUE(back.m_bFade);
    EXPECT_TRUE(back.m_bPrimary);
    EXPECT_EQ(back.m_nFrames, 33);
    EXPECT_EQ(back.m_nInterp, 5);

    orvia::CCutWipeParams wipe;
    wipe.m_nSize = 40;
    RegKey wipeKey(QStringLiteral("CutEffects"));
    wipe.StoreSettings(wipeKey, QStringLiteral("IN"));
    EXPECT_EQ(wipeKey.Values()[4].name, QStringLiteral("SIZE IN")) << "Wipe writes its size before fade and direction";
    orvia::CCutWipeParams wipeBack;
    wipeBack.m_bFade = true;
    wipeKey.RemoveValue(u"FADE IN");
    wipeBack.LoadSettings(wipeKey, QStringLiteral("IN"));
    EXPECT_EQ(wipeBack.m_nSize, 40);
    EXPECT_FALSE(wipeBack.m_bFade) << "an absent FADE value reads as false";
}

TEST(CutEffectParams, TheArchiveRecordOfEachKindReadsBackAndVersionOneKeepsTheEase)
{
    orvia::CCutPushParams push;
    push.m_nFrames = 12;
    push.m_nWidth = 1920;
    push.m_nHeight = 1080;
    push.m_nInterp = 3;
    push.m_nEaseLength = 4;
    push.m_nDirection = 7;
    push.m_bFade = true;
    EXPECT_EQ(Stored(push), Words({2, 12, 1920, 1080, 3, 4, 1, 7, 1}));

    orvia::CCutHingeParams hinge;
    Load(hinge, Words({2, 10, 720, 486, 0, 0, 1, 3, 5, 0}));
    EXPECT_EQ(hinge.m_nDirection, 3);
    EXPECT_TRUE(hinge.m_bFade) << "a fade word of 5 reads as set";
    EXPECT_EQ(hinge.m_nOrientation, 0);

    orvia::CCutPageTurnParams turn;
    Load(turn, Words({2, 10, 720, 486, 0, 0, 1, 2, 7}));
    EXPECT_TRUE(turn.m_bFade);
    EXPECT_EQ(turn.m_nDirection, 2);

    // A version 1 record ends after the height: interpolation and ease stay.
    CCutEffectParams old(QStringLiteral("Dissolve"));
    old.m_nInterp = 6;
    old.m_nEaseLength = 8;
    Load(old, Words({1, 25, 1280, 720}));
    EXPECT_EQ(old.m_nFrames, 25);
    EXPECT_EQ(old.m_nHeight, 720);
    EXPECT_EQ(old.m_nInterp, 6);
    EXPECT_EQ(old.m_nEaseLength, 8);

    // Stored interpolation codes and ease lengths out of range are no ease.
    CCutEffectParams odd(QStringLiteral("Static"));
    Load(odd, Words({2, 25, 1280, 720, 99, -4}));
    EXPECT_EQ(odd.m_nInterp, 0);
    EXPECT_EQ(odd.m_nEaseLength, 0);
}

TEST(CutEffectParams, AWipeReadBackKeepsItsOwnFadeFlag)
{
    orvia::CCutWipeParams wipe;
    wipe.m_bFade = true;
    wipe.m_nDirection = 1;
    wipe.m_nSize = 20;
    const std::vector<uint8_t> bytes = Stored(wipe);
    EXPECT_EQ(bytes, Words({2, 15, 0, 0, 0, 0, 1, 1, 20}));
    for (const bool fade : {false, true}) {
        orvia::CCutWipeParams back;
        back.m_bFade = fade;
        Load(back, bytes);
        EXPECT_EQ(back.m_bFade, fade);
        EXPECT_EQ(back.m_nDirection, 1);
        EXPECT_EQ(back.m_nSize, 20);
    }
    orvia::CCutWipeParams negative;
    Load(negative, Words({2, 15, 0, 0, 0, 0, 1, 3, -50}));
    EXPECT_EQ(negative.m_nSize, 0) << "a negative edge size reads as a hard edge";
}

TEST(CutEffectParams, TheNamedRecordCarriesThePrimaryFlagInItsHeader)
{
    orvia::CCutHingeParams hinge;
    hinge.m_bPrimary = true;
    hinge.m_nDirection = 1;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        orvia::StoreNamedCutEffect(ar, hinge);
        ar.Close();
    }
    const auto data = file.GetData();
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    ASSERT_GE(bytes.size(), 4u);
    uint32_t header = 0;
    std::memcpy(&header, bytes.data(), 4);
    EXPECT_EQ(header, (1u << 16) | 1u);
    {
        CMemFile in{std::span<const uint8_t>(bytes)};
        CArchive ar(&in, CArchive::load);
        QString name;
        const auto loaded = orvia::LoadNamedCutEffect(ar, &name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(name, QStringLiteral("Hinge"));
        EXPECT_TRUE(loaded->m_bPrimary);
        EXPECT_EQ(loaded->GetDescription(), QStringLiteral("Top, Outward"));
    }
    // A header without the primary flag, and a kind nobody makes.
    std::vector<uint8_t> unknown = Words({1});
    {
        CMemFile named;
        CArchive ar(&named, CArchive::store);
        ar << QStringLiteral("Zoom");
        ar.Close();
        const auto text = named.GetData();
        unknown.insert(unknown.end(), text.begin(), text.end());
    }
    CMemFile in{std::span<const uint8_t>(unknown)};
    CArchive ar(&in, CArchive::load);
    try {
        orvia::LoadNamedCutEffect(ar, nullptr);
        FAIL() << "an unknown kind is refused";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST(CutEffectParams, DirectionTextsAreFoundIgnoringCase)
{
    orvia::CCutPushParams push;
    EXPECT_TRUE(push.ParseDescription(QStringLiteral("uPPer riGHT")));
    EXPECT_EQ(push.m_nDirection, 7);
    EXPECT_FALSE(push.ParseDescription(QStringLiteral("Sideways")));
    EXPECT_EQ(push.m_nDirection, 7) << "a text naming no direction keeps it";
    push.m_nDirection = 12;
    EXPECT_EQ(push.GetDescription(), QString()) << "a direction outside the table has no text";

    struct HingeCase
    {
        const char* text;
        bool matched;
        int32_t direction;
        int32_t orientation;
    };
    // Each from direction Left (0), orientation Outward (1).
    const HingeCase cases[] = {
        {"top - outward", true, 1, 1},   {"Bottom, Inward", true, 3, 0}, {"sideways; inward", true, 0, 0},
        {"RIGHT", true, 2, 1},           {"nothing", false, 0, 1},       {"left;outward", true, 0, 1},
    };
    for (const HingeCase& c : cases) {
        SCOPED_TRACE(c.text);
        orvia::CCutHingeParams hinge;
        EXPECT_EQ(hinge.ParseDescription(QString::fromLatin1(c.text)), c.matched);
        EXPECT_EQ(hinge.m_nDirection, c.direction);
        EXPECT_EQ(hinge.m_nOrientation, c.orientation);
    }
}

TEST(CutEffectParams, CopyingFromAnotherKindTakesOnlyTheBaseFields)
{
    orvia::CCutPushParams push;
    push.m_nFrames = 40;
    push.m_nDirection = 9;
    orvia::CCutPageTurnParams turn;
    turn.CopyFrom(push);
    EXPECT_EQ(turn.m_nFrames, 40);
    EXPECT_EQ(turn.m_nDirection, orvia::CCutPageTurnParams::kDefaultDirection);
    orvia::CCutPushParams other;
    other.CopyFrom(push);
    EXPECT_EQ(other.m_nDirection, 9);
    // Lengths of 1000 frames or more (either sign) draw as 15.
    for (const auto& [stored, drawn] : {std::pair{-1200, 15}, {1000, 15}, {-999, -999}, {999, 999}}) {
        push.m_nFrames = stored;
        EXPECT_EQ(push.GetFrames(), drawn) << stored;
    }
}

} // namespace
