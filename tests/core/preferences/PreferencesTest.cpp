#include "core/preferences/Preferences.h"

#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace orvia {
namespace {

const QString kKey = QStringLiteral("Preference");

class PreferencesTest : public ::testing::Test
{
protected:
    PreferencesTest() : store(dir.file("prefs.reg")) {}

    void SetDword(const char* name, int32_t value)
    {
        store.SetDword(kKey, QString::fromLatin1(name), static_cast<uint32_t>(value));
    }
    void SetText(const char* name, const QString& value) { store.SetString(kKey, QString::fromLatin1(name), value); }
    bool Has(const char* name) const { return store.GetValue(kKey, QString::fromLatin1(name)).has_value(); }

    // Loads a fresh store from the key as it is now.
    CPreferences Loaded(PreferenceLoadContext context = {})
    {
        CPreferences prefs;
        lastResult = prefs.Load(store, context);
        return prefs;
    }

    test::TempDir dir;
    CRegistryStore store;
    bool lastResult = false;
};

TEST_F(PreferencesTest, TableNamesEverySlotOnceInReadingOrder)
{
    std::set<int> seen;
    for (std::size_t i = 0; i < kIntPreferences.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kIntPreferences[i].slot), i) << kIntPreferences[i].name;
        EXPECT_TRUE(seen.insert(static_cast<int>(kIntPreferences[i].slot)).second);
    }
}

TEST_F(PreferencesTest, FirstStartKeepsDefaultsCreatesTheKeysAndAnswersFalse)
{
    CPreferences prefs = Loaded();
    EXPECT_FALSE(lastResult);
    EXPECT_TRUE(store.KeyExists(kKey));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("Preference\\Basic Windows")));
    EXPECT_EQ(prefs.ResolutionWidth(), 720);
    EXPECT_EQ(prefs.ResolutionHeight(), 486);
    EXPECT_FLOAT_EQ(prefs.FrameRate(), 29.97f);
    EXPECT_EQ(prefs.PixelAspect(), 0.0);
    EXPECT_EQ(prefs.FontDataSource(), QStringLiteral("Browser"));
    EXPECT_EQ(prefs.MessageDataSource(), QStringLiteral("Browser"));
    EXPECT_EQ(prefs.Get(PrefInt::ReadNextRange), 10);
    EXPECT_EQ(prefs.Get(PrefInt::AutoIncrementOnSave), 1);
    EXPECT_EQ(prefs.PathUsage(), 0x1FDu);
    // A second load finds the subkey the first one made.
    Loaded();
    EXPECT_TRUE(lastResult);
}

TEST_F(PreferencesTest, MissingValuesTakeTheirAbsentValueOrKeepTheField)
{
    store.CreateKey(kKey);
    SetDword("PROMPT_TO_PLAY", 1); // any value: the key exists
    const CPreferences prefs = Loaded();
    // Constructor defaults 0, 0 and 1; missing gives 1 for all three.
    EXPECT_EQ(prefs.Get(PrefInt::OsgSendCanvas), 1);
    EXPECT_EQ(prefs.Get(PrefInt::ShiftPage), 1);
    EXPECT_EQ(prefs.Get(PrefInt::LockViewports), 1);
    EXPECT_EQ(prefs.Get(PrefInt::LegacyCoordinateSystem), 1);
    EXPECT_EQ(prefs.Get(PrefInt::GlobalTabSpacing), 100);
    EXPECT_EQ(prefs.VlOrder(), 1);
}

struct RuleCase
{
    const char* name;
    PrefInt slot;
    int32_t stored;
    int32_t expected;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name << " = " << c.stored;
}

class PreferenceRuleTest : public PreferencesTest, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(PreferenceRuleTest, StoredValueGivesField)
{
    const RuleCase& c = GetParam();
    SetDword(c.name, c.stored);
    EXPECT_EQ(Loaded().Get(c.slot), c.expected) << c.name << " " << c.stored;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PreferenceRuleTest,
    ::testing::Values(RuleCase{"GLOBALTABSPACING", PrefInt::GlobalTabSpacing, 0, 100},
                      RuleCase{"GLOBALTABSPACING", PrefInt::GlobalTabSpacing, 2001, 100},
                      RuleCase{"GLOBALTABSPACING", PrefInt::GlobalTabSpacing, 2000, 2000},
                      RuleCase{"BROWSER_FETCH_SIZE", PrefInt::BrowserFetchSize, -1, -1},
                      RuleCase{"BROWSER_FETCH_SIZE", PrefInt::BrowserFetchSize, 5000, 5000},
                      RuleCase{"BROWSER_FETCH_SIZE", PrefInt::BrowserFetchSize, -2, -1},
                      RuleCase{"BROWSER_FETCH_SIZE", PrefInt::BrowserFetchSize, 5001, -1},
                      RuleCase{"ALIGNMENTGRIDXSPACING", PrefInt::AlignmentGridXSpacing, 1, 10},
                      RuleCase{"ALIGNMENTGRIDXSPACING", PrefInt::AlignmentGridXSpacing, 101, 10},
                      RuleCase{"ALIGNMENTGRIDXSPACING", PrefInt::AlignmentGridXSpacing, 50, 50},
                      RuleCase{"ALIGNMENTGRIDTOLERANCE", PrefInt::AlignmentGridTolerance, 101, 20},
                      RuleCase{"ALIGNMENTGRIDMODEX", PrefInt::AlignmentGridModeX, 2, 0},
                      RuleCase{"KOR PRELOAD FRAMES", PrefInt::KorPreloadFrames, 0, 2},
                      RuleCase{"KOR PRELOAD FRAMES", PrefInt::KorPreloadFrames, 1, 2},
                      RuleCase{"KOR PRELOAD FRAMES", PrefInt::KorPreloadFrames, -5, 2},
                      RuleCase{"KOR PRELOAD FRAMES", PrefInt::KorPreloadFrames, 7, 7},
                      RuleCase{"PREVIEW_MODE", PrefInt::PreviewMode, 5, 1},
                      RuleCase{"PREVIEW_MODE", PrefInt::PreviewMode, -1, 0},
                      RuleCase{"AUTOPLAY_ON_READ", PrefInt::AutoPlayOnRead, 2, 0},
                      RuleCase{"AUTOPLAY_ON_READ", PrefInt::AutoPlayOnRead, 1, 1},
                      RuleCase{"READNEXTRANGE", PrefInt::ReadNextRange, 10000001, 10},
                      RuleCase{"DEFAULTANIMLENGTH", PrefInt::DefaultAnimLength, 1000000, 151},
                      RuleCase{"CHANGE DEFAULT LANG", PrefInt::ChangeDefaultLanguage, 0x1201, 1},
                      RuleCase{"XFER SWAP", PrefInt::TransferSwap, 1, 0}));

TEST_F(PreferencesTest, DecimalTextsAreCheckedAgainstTheirRanges)
{
    struct Case
    {
        const char* rate;
        float expectedRate;
        const char* aspect;
        double expectedAspect;
    };
    const Case cases[] = {
        {"14.99", 29.97f, "2.5", 0.0}, {"60.01", 29.97f, "0.9", 0.9}, {"60", 60.0f, "0", 0.0},
        {"25.00", 25.0f, "1.000    ", 1.0}, {"fast", 29.97f, "", 0.0},
    };
    for (const Case& c : cases) {
        SetText("FRAMES/SEC", QString::fromLatin1(c.rate));
        SetText("PIXELASP", QString::fromLatin1(c.aspect));
        const CPreferences prefs = Loaded();
        EXPECT_FLOAT_EQ(prefs.FrameRate(), c.expectedRate) << c.rate;
        EXPECT_DOUBLE_EQ(prefs.PixelAspect(), c.expectedAspect) << c.aspect;
    }
}

TEST_F(PreferencesTest, IntegerDataLongerThanFourBytesCountsAsMissing)
{
    store.SetValue(kKey, QStringLiteral("GLOBALTABSPACING"), CRegistryStore::Value::FromQword(50));
    store.SetValue(kKey, QStringLiteral("READNEXTRANGE"), CRegistryStore::Value::FromBinary({20, 0, 0, 0}));
    store.SetValue(kKey, QStringLiteral("DEFAULTANIMLENGTH"), CRegistryStore::Value::FromBinary({1, 2, 3, 4, 5}));
    const CPreferences prefs = Loaded();
    EXPECT_EQ(prefs.Get(PrefInt::GlobalTabSpacing), 100);
    EXPECT_EQ(prefs.Get(PrefInt::ReadNextRange), 20);
    EXPECT_EQ(prefs.Get(PrefInt::DefaultAnimLength), 151);
}

TEST_F(PreferencesTest, OverlongOrNonTextDataSourceBecomesOneSpace)
{
    SetText("FONTDSN", QString(256, QLatin1Char('x')));
    SetDword("MESSDSN", 3);
    SetText("SPELLPATH", QStringLiteral("/usr/share/hunspell"));
    const CPreferences prefs = Loaded();
    EXPECT_EQ(prefs.FontDataSource(), QStringLiteral(" "));
    EXPECT_EQ(prefs.MessageDataSource(), QStringLiteral(" "));
    EXPECT_EQ(prefs.SpellPath(), QStringLiteral("/usr/share/hunspell"));
}

TEST_F(PreferencesTest, LoadDeletesTheNineteenObsoleteValues)
{
    for (const char* name : kObsoletePreferences)
        SetDword(name, 1);
    Loaded();
    for (const char* name : kObsoletePreferences)
        EXPECT_FALSE(Has(name)) << name;
}

TEST_F(PreferencesTest, FixKeyMigratesToRenderModeFourAndIsDeleted)
{
    SetDword("FIX KEY", 1);
    CPreferences prefs = Loaded();
    EXPECT_EQ(prefs.RenderMode(), 4);
    EXPECT_FALSE(Has("FIX KEY"));
    prefs.Store(store);
    EXPECT_EQ(store.GetDword(kKey, QStringLiteral("RENDER MODE"), 0), 4u);

    store.DeleteValue(kKey, QStringLiteral("RENDER MODE"));
    SetDword("FIX KEY", 2);
    EXPECT_EQ(Loaded().RenderMode(), 0);
    SetDword("RENDER MODE", 3);
    EXPECT_EQ(Loaded().RenderMode(), 0);
    SetDword("RENDER MODE", 2);
    EXPECT_EQ(Loaded().RenderMode(), 2);
}

TEST_F(PreferencesTest, VlOrderFollowsClassicOrderWhenMissing)
{
    SetDword("CLASSIC VL ORDER", 0);
    EXPECT_EQ(Loaded().VlOrder(), 0);
    store.DeleteValue(kKey, QStringLiteral("CLASSIC VL ORDER"));
    EXPECT_EQ(Loaded().VlOrder(), 1);
    SetDword("VL ORDER", 0);
    SetDword("CLASSIC VL ORDER", 1);
    EXPECT_EQ(Loaded().VlOrder(), 0);
}

TEST_F(PreferencesTest, ExportAllTransitionsMissingIsOnOnlyUnderAutomation)
{
    store.CreateKey(kKey);
    EXPECT_EQ(Loaded().Get(PrefInt::ExportAllTransitions), 0);
    PreferenceLoadContext automated;
    automated.automated = true;
    EXPECT_EQ(Loaded(automated).Get(PrefInt::ExportAllTransitions), 1);
}

TEST_F(PreferencesTest, ResolutionIsTakenOnlyWhenTheCheckAcceptsIt)
{
    SetDword("VIDEORES CX", 8192);
    SetDword("VIDEORES CY", 8192);
    PreferenceLoadContext strict;
    strict.acceptResolution = [](int32_t w, int32_t h) { return w <= 4096 && h <= 4096; };
    int taken = 0;
    strict.resolutionTaken = [&](int32_t, int32_t, int32_t, int32_t) { ++taken; };
    CPreferences refused = Loaded(strict);
    EXPECT_EQ(refused.ResolutionWidth(), 720);
    EXPECT_EQ(taken, 0);
    // Without a check (no canvas view yet) the same value is taken.
    CPreferences open = Loaded();
    EXPECT_EQ(open.ResolutionWidth(), 8192);

    SetDword("VIDEORES CX", 1920);
    SetDword("VIDEORES CY", 1080);
    CPreferences hd = Loaded(strict);
    EXPECT_EQ(hd.ResolutionWidth(), 1920);
    EXPECT_EQ(taken, 1);
}

TEST_F(PreferencesTest, MissingDefaultLanguageClearsItsSwitchWithAMessage)
{
    SetDword("DEFAULT LANG", 0x409);
    SetDword("CHANGE DEFAULT LANG", 1);
    std::vector<QString> shown;
    PreferenceLoadContext context;
    context.showMessage = [&](const QString& text) { shown.push_back(text); };
    const CPreferences prefs = Loaded(context);
    EXPECT_EQ(prefs.Get(PrefInt::ChangeDefaultLanguage), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Default Language is not available"));

    context.keyboardLayoutInstalled = [](uint32_t layout) { return layout == 0x409; };
    shown.clear();
    EXPECT_EQ(Loaded(context).Get(PrefInt::ChangeDefaultLanguage), 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(PreferencesTest, MissingAssetFoldersClearTheirUsageBit)
{
    SetDword("PREF_PATH_USAGE", 0x1FF);
    SetText("IMAGES", QStringLiteral("/srv/images"));
    const CPreferences prefs = Loaded();
    EXPECT_EQ(prefs.PathUsage(), 0x1FFu & ~((1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) |
                                            (1u << 8)));
    EXPECT_TRUE(prefs.IsCustomAssetPath(AssetKind::Images));
    EXPECT_FALSE(prefs.IsCustomAssetPath(AssetKind::Templates));
    EXPECT_EQ(prefs.GetAssetPath(AssetKind::Images), QStringLiteral("/srv/images"));
}

TEST_F(PreferencesTest, GetPathFallsBackToTheMessagesFolderUnlessForced)
{
    CPreferences prefs;
    prefs.SetStoredAssetPath(AssetKind::Messages, QStringLiteral("/srv/messages"));
    prefs.SetStoredAssetPath(AssetKind::Templates, QStringLiteral("/srv/templates"));
    prefs.SetStoredAssetPath(AssetKind::Images, QStringLiteral("/srv/images"));
    prefs.SetPathUsage(0x1FD);
    const QString documents = QString::fromStdString(orvia::ServiceOrDefault<PathService>().DataFolder());

    // Templates have no bit by default: the messages folder, or their own when forced.
    EXPECT_EQ(prefs.GetPath(1, false), QStringLiteral("/srv/messages"));
    EXPECT_EQ(prefs.GetPath(1, true), QStringLiteral("/srv/templates"));
    EXPECT_EQ(prefs.GetPath(2, false), QStringLiteral("/srv/images"));
    // Messages without their bit: the documents folder; every other kind follows.
    prefs.SetPathUsage(0);
    EXPECT_EQ(prefs.GetPath(0, false), documents);
    EXPECT_EQ(prefs.GetPath(2, false), documents);
    EXPECT_EQ(prefs.GetPath(0, true), QStringLiteral("/srv/messages"));
    EXPECT_EQ(prefs.GetPath(9, true), QString());
    EXPECT_EQ(prefs.GetPath(-1, false), QString());
}

TEST_F(PreferencesTest, AKeyWithoutTemplatesLooksForTemplatesInTheMessagesFolder)
{
    SetText("MESSAGES", QStringLiteral("/srv/messages"));
    SetText("TEMPLATES", QStringLiteral("/srv/templates"));
    store.DeleteValue(kKey, QStringLiteral("TEMPLATES"));
    SetDword("PREF_PATH_USAGE", 0x1FF);
    const CPreferences prefs = Loaded();
    EXPECT_FALSE(prefs.IsCustomAssetPath(AssetKind::Templates));
    EXPECT_EQ(prefs.GetAssetPath(AssetKind::Templates), QStringLiteral("/srv/messages"));
}

TEST_F(PreferencesTest, ALongFolderIsStoredAndReadBackWhole)
{
    const QString folder = QStringLiteral("/srv/") + QString(195, QLatin1Char('f'));
    ASSERT_EQ(folder.size(), 200);
    CPreferences written;
    written.SetStoredAssetPath(AssetKind::Images, folder);
    written.WritePaths(store);
    CPreferences read;
    read.ReadPaths(store);
    EXPECT_EQ(read.StoredAssetPath(AssetKind::Images), folder);
    EXPECT_EQ(read.GetPath(2, false), folder);
}

TEST_F(PreferencesTest, StoreAndLoadReproduceEveryFieldButTransferSwap)
{
    CPreferences written;
    for (const IntPreference& entry : kIntPreferences)
        written.Set(entry.slot, entry.rule == PrefRule::Any ? 7 : entry.constructorDefault == 0 ? 1 : 0);
    // Values whose rules need numbers in range.
    written.Set(PrefInt::KorPreloadFrames, 5);
    written.Set(PrefInt::AlignmentGridXSpacing, 20);
    written.Set(PrefInt::AlignmentGridYSpacing, 30);
    written.Set(PrefInt::GlobalTabSpacing, 40);
    written.Set(PrefInt::DefaultLanguage, 0);
    written.Set(PrefInt::BrowserFetchSize, 300);
    written.Set(PrefInt::ReadNextRange, 10000);
    written.SetPixelAspect(0.9);
    written.SetFrameRate(25.0f);
    written.SetResolution(1280, 720);
    written.SetRenderMode(4);
    written.SetBasicWindow(3, 1);
    written.SetStoredAssetPath(AssetKind::Movies, QStringLiteral("D:\\media\\movies"));
    written.Store(store);

    const CPreferences read = Loaded();
    EXPECT_TRUE(lastResult);
    for (const IntPreference& entry : kIntPreferences) {
        if (entry.slot == PrefInt::TransferSwap) {
            EXPECT_EQ(read.Get(entry.slot), 0);
        } else {
            EXPECT_EQ(read.Get(entry.slot), written.Get(entry.slot)) << entry.name;
        }
    }
    EXPECT_DOUBLE_EQ(read.PixelAspect(), 0.9);
    EXPECT_FLOAT_EQ(read.FrameRate(), 25.0f);
    EXPECT_EQ(read.ResolutionWidth(), 1280);
    EXPECT_EQ(read.RenderMode(), 4);
    EXPECT_EQ(read.BasicWindow(3), 1u);
    EXPECT_EQ(read.StoredAssetPath(AssetKind::Movies), QStringLiteral("D:\\media\\movies"));
    EXPECT_EQ(store.GetString(kKey, QStringLiteral("PIXELASP")), QStringLiteral("0.900    "));
    EXPECT_EQ(store.GetString(kKey, QStringLiteral("FRAMES/SEC")), QStringLiteral("25.00"));
}

} // namespace
} // namespace orvia
