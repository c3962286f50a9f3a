// Rich-text input into a text window: catalogue hot-key names of font
// numbers, triggers chained on the typed element, and immediate commands.

#include "text/window/TextWindowTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/TextFlowMovies.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using orvia::test::ScopedHost;

TEST(WindowRtfInput, HotKeyNamesOfFontNumbers)
{
    const struct
    {
        int32_t number;
        const char* name;
    } cases[] = {
        {0, "Alt + 0"}, {3, "Alt + 3"}, {9, "Alt + 9"}, {10, "Alt + Shift + 0"}, {19, "Alt + Shift + 9"},
        {23, "Alt + Shift + 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWindow2D::FontHotKeyName(c.number), QString::fromLatin1(c.name)) << c.number;
}

orvia::RtfEvent* Trigger(int32_t kind, int32_t anchor = 0)
{
    auto* event = new orvia::RtfEvent;
    event->nAnchor = anchor;
    event->nKind = kind;
    return event;
}

std::vector<int32_t> KindsOf(const orvia::RtfEvent* chain)
{
    std::vector<int32_t> kinds;
    for (; chain; chain = chain->pNext)
        kinds.push_back(chain->nKind);
    return kinds;
}

TEST(WindowRtfInput, TriggersChainBehindTheFirstOnTheTypedElement)
{
    ScopedHost host(720);
    CWindow2D window(CWindow2D::kCrawl);
    ASSERT_EQ(window.AddText(u"Go"), orvia::S_OK);
    CMyElementObj* element = window.GetTriggerElement(true);
    ASSERT_NE(element, nullptr);
    for (int32_t kind : {1, 2, 3})
        ASSERT_EQ(window.QueueEvent(Trigger(kind)), orvia::S_OK);
    // Each new trigger goes right behind the first: 1, 3, 2.
    EXPECT_EQ(KindsOf(element->TriggerChain()), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(window.GetTriggerList(), nullptr);
}

TEST(WindowRtfInput, TriggersWithoutElementWaitOnTheWindow)
{
    ScopedHost host(720);
    CWindow2D window(CWindow2D::kCrawl);
    ASSERT_EQ(window.GetTriggerElement(true), nullptr);
    for (int32_t kind : {1, 2, 3})
        ASSERT_EQ(window.QueueEvent(Trigger(kind)), orvia::S_OK);
    EXPECT_EQ(KindsOf(window.GetTriggerList()), (std::vector<int32_t>{1, 3, 2}));
    // An update frees the triggers that nothing took.
    char text[] = "x";
    EXPECT_EQ(window.Update(0, CWindow2D::kUpdateSourceText, CWindow2D::kUpdateAppend, text), orvia::S_OK);
    EXPECT_EQ(window.GetTriggerList(), nullptr);
}

// A host whose "DISABLE REGISTRY FONTS" preference is on.
class NoRegistryFontsHost : public ScopedHost
{
public:
    NoRegistryFontsHost() : ScopedHost(720) {}
    bool RegistryFontsDisabled() const override { return true; }
};

// The character set each character was typed in.
std::vector<int> CharSetsOf(CWindow2D& window)
{
    std::vector<int> sets;
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    for (const auto& element : data.ElementList().Elements()) {
        LOGFONTA font;
        EFFPAR effects;
        if (element->Kind() == orvia::engine2d::kElementCharacter && data.GetFontEffect(element.get(), &font, &effects))
            sets.push_back(font.lfCharSet);
    }
    return sets;
}

TEST(WindowRtfInput, CharacterSetRunsWithoutRegistryFonts)
{
    struct Case
    {
        const char* label;
        uint8_t charSet;
        const char16_t* text;
        std::vector<int> sets;
    };
    const Case cases[] = {
        // ANSI shows codes below 256: the ideographs switch to the default set,
        // which shows everything that follows.
        {"ANSI then CJK", 0, u"ab\u65E5\u672Cc", {0, 0, 1, 1, 1}},
        // Shift-JIS shows the CJK ranges only.
        {"Shift-JIS then Latin", 128, u"\u65E5x", {128, 1}},
        {"default set", 1, u"a\u65E5", {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NoRegistryFontsHost host;
        CWindow2D window;
        LOGFONTA font = orvia::engine2d::DefaultLogFont();
        font.lfCharSet = c.charSet;
        ASSERT_EQ(window.SetCharFormat(&font), orvia::S_OK);
        ASSERT_EQ(window.AddText(c.text), orvia::S_OK);
        EXPECT_EQ(CharSetsOf(window), c.sets);
    }
}

TEST(WindowRtfInput, NullTriggerIsRefused)
{
    ScopedHost host(720);
    CWindow2D window;
    EXPECT_EQ(window.QueueEvent(nullptr), orvia::E_POINTER);
}

} // namespace

namespace {

int g_loads = 0;

std::unique_ptr<CPrimitive> LoadNothing(const QString&, const QString&, bool, int32_t*, int32_t*)
{
    ++g_loads;
    return nullptr;
}

// Any primitive stands in for the loaded picture.
bool g_mergeAsked = false;
QString g_objectName;

std::unique_ptr<CPrimitive> LoadStandIn(const QString&, const QString& objectName, bool mergeLayers, int32_t* width,
                                        int32_t* height)
{
    ++g_loads;
    g_mergeAsked = mergeLayers;
    g_objectName = objectName;
    *width = 16;
    *height = 12;
    return std::make_unique<CWindow2D>();
}

struct LoaderScope
{
    explicit LoaderScope(CWindow2D::ImageLoader loader)
    {
        g_loads = 0;
        CWindow2D::SetImageLoader(loader);
    }
    ~LoaderScope() { CWindow2D::SetImageLoader(nullptr); }
};

size_t ImageCount(CWindow2D& window)
{
    size_t count = 0;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements())
        count += element->Kind() == orvia::engine2d::kElementImage ? 1 : 0;
    return count;
}

TEST(WindowRtfInput, AnImageThatCannotBeLoadedIsReportedAndTheTextGoesOn)
{
    ScopedHost host(720);
    for (CWindow2D::ImageLoader loader : {static_cast<CWindow2D::ImageLoader>(nullptr), &LoadNothing}) {
        LoaderScope scope(loader);
        CWindow2D window;
        orvia::RtfObjectRecord record;
        std::snprintf(record.szName, sizeof(record.szName), "%s", "missing.png");
        EXPECT_EQ(window.InsertObject(&record), orvia::STG_E_FILENOTFOUND);
        EXPECT_EQ(window.GetLastMedia(), nullptr);
        ASSERT_EQ(window.ParseRtf("{\\rtf1 A{\\img missing.png;}B}"), orvia::S_OK);
        EXPECT_EQ(ImageCount(window), 0u);
        EXPECT_EQ(window.LegacyWindow().DisplayData().ElementList().Elements().size(), 2u);
    }
}

TEST(WindowRtfInput, ALoadedImageIsEmbeddedAndRemembered)
{
    ScopedHost host(720);
    LoaderScope scope(&LoadStandIn);
    CWindow2D window;
    orvia::RtfObjectRecord record;
    std::snprintf(record.szName, sizeof(record.szName), "%s", "logo.png");
    EXPECT_EQ(window.InsertObject(&record), orvia::S_OK);
    EXPECT_EQ(g_loads, 1);
    EXPECT_TRUE(g_mergeAsked) << "a picture named in rich text merges its layers";
    EXPECT_EQ(g_objectName, QStringLiteral("logo.png")) << "named after its file with the extension";
    EXPECT_EQ(ImageCount(window), 1u);
    EXPECT_NE(window.GetLastMedia(), nullptr);
    EXPECT_EQ(window.InsertObject(nullptr), orvia::E_POINTER);
}

TEST(WindowRtfInput, ImmediateCommandsRunThroughTheCommandTable)
{
    ScopedHost host(720);
    CWindow2D window(CWindow2D::kCrawl);
    // The window's text manager takes the pause; the record is the window's then.
    auto* event = new orvia::RtfEvent;
    event->nAnchor = orvia::kRtfAnchorNow;
    event->nKind = orvia::kRtfEventPause;
    EXPECT_EQ(window.QueueEvent(event), orvia::S_OK);
    // An unknown command is refused and the record stays the caller's.
    auto* unknown = new orvia::RtfEvent;
    unknown->nAnchor = orvia::kRtfAnchorNow;
    unknown->nKind = 99;
    EXPECT_EQ(window.QueueEvent(unknown), static_cast<int32_t>(0x80004005u));
    delete unknown;
}

// What a picture, flipbook or movie named in rich text gets, by where the
// caret is and what the record names.
TEST(WindowRtfInput, ObjectRecordsAreRefusedInsideTemplatesAndForFlipbooks)
{
    ScopedHost host(720);
    LoaderScope scope(&LoadStandIn);
    const struct
    {
        const char* what;
        const char* name;
        int32_t kind;
        bool inTemplate;
        orvia::HRESULT result;
    } cases[] = {
        {"a picture", "logo.png", orvia::kRtfObjectImage, false, orvia::S_OK},
        {"a picture inside a template", "logo.png", orvia::kRtfObjectImage, true, orvia::E_FAIL},
        {"a flipbook", "book.flp", orvia::kRtfObjectFlipbook, false, orvia::E_INVALIDARG},
        {"an unknown kind", "x.bin", 7, false, orvia::E_FAIL},
        {"only the movie option", "", orvia::kRtfObjectMovie, true, orvia::S_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CWindow2D window;
        if (c.inTemplate) {
            tagTemplate0 settings;
            settings.placement = {10, 10, 310, 60};
            settings.number = 1;
            ASSERT_NE(window.LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
            ASSERT_TRUE(window.GoToTemplateField(1));
            ASSERT_TRUE(window.LegacyWindow().DLObject().InTemplate());
        }
        orvia::RtfObjectRecord record;
        std::snprintf(record.szName, sizeof(record.szName), "%s", c.name);
        record.nKind = c.kind;
        EXPECT_EQ(window.InsertObject(&record), c.result);
        EXPECT_EQ(ImageCount(window), c.result == orvia::S_OK && c.name[0] ? 1u : 0u);
    }
}

// A movie the media subsystem would make: a primitive of type 27 with a
// picture side, at 320 x 180; files named "broken.mov" cannot be played.
class StandInMovie : public CPrimitive, public C2DTextImage
{
public:
    StandInMovie() { SetTypeId(orvia::ptype::Media); }
    void DrawInRect(CPrimitive*, CAnimationState*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void SetFitMode(int32_t mode) override { fitMode = mode; }
    int32_t GetFitMode() const override { return fitMode; }
    int32_t fitMode = -1;
    bool alpha = false;
};

class StandInMovies : public orvia::IEmbeddedMovieSource
{
public:
    std::unique_ptr<CPrimitive> MakeMovie(const QString& file, int32_t* width, int32_t* height) override
    {
        files.push_back(file);
        if (file.endsWith(QStringLiteral("broken.mov")))
            return nullptr;
        *width = 320;
        *height = 180;
        return std::make_unique<StandInMovie>();
    }
    void SetAlphaOption(CPrimitive& movie, bool on) override { static_cast<StandInMovie&>(movie).alpha = on; }
    std::vector<QString> files;
};

const CMyElementObj* MovieElement(CWindow2D& window)
{
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->Kind() == orvia::engine2d::kElementMovie)
            return element.get();
    }
    return nullptr;
}

orvia::RtfObjectRecord MovieRecord(const char* name, bool alpha)
{
    orvia::RtfObjectRecord record;
    std::snprintf(record.szName, sizeof(record.szName), "%s", name);
    record.nKind = orvia::kRtfObjectMovie;
    record.nInvalidate = alpha ? 1 : 0;
    return record;
}

// A movie named in rich text is made by the media subsystem and placed in
// the text flow at its frame size; a later record without a file sets its
// alpha option. Without the media subsystem, or for a file it cannot play,
// nothing is placed and the reader hears that the file was not found.
TEST(WindowRtfInput, AMovieIsMadeByTheMediaSubsystemAndPlacedInTheText)
{
    ScopedHost host(720);
    StandInMovies movies;
    {
        CWindow2D window;
        orvia::RtfObjectRecord record = MovieRecord("clips/goal.mov", false);
        EXPECT_EQ(window.InsertObject(&record), orvia::STG_E_FILENOTFOUND) << "no media subsystem";
        EXPECT_EQ(MovieElement(window), nullptr);
    }
    orvia::ScopedService<orvia::IEmbeddedMovieSource> media(&movies);
    CWindow2D window;
    orvia::RtfObjectRecord broken = MovieRecord("broken.mov", false);
    EXPECT_EQ(window.InsertObject(&broken), orvia::STG_E_FILENOTFOUND);
    EXPECT_EQ(MovieElement(window), nullptr);
    EXPECT_EQ(window.GetLastMedia(), nullptr);

    orvia::RtfObjectRecord record = MovieRecord("clips/goal.mov", false);
    ASSERT_EQ(window.InsertObject(&record), orvia::S_OK);
    EXPECT_EQ(movies.files.back(), QStringLiteral("clips/goal.mov"));
    const CMyElementObj* element = MovieElement(window);
    ASSERT_NE(element, nullptr);
    auto* movie = dynamic_cast<StandInMovie*>(window.GetEmbeddedPrimitive(element));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(window.GetLastMedia(), movie);
    EXPECT_EQ(element->Width(), 320);
    EXPECT_EQ(movie->GetFitMode(), 3);
    EXPECT_EQ(movie->GetName(), "Media--goal.mov");

    orvia::RtfObjectRecord option = MovieRecord("", true);
    EXPECT_EQ(window.InsertObject(&option), orvia::S_OK);
    EXPECT_TRUE(movie->alpha);
    option = MovieRecord("", false);
    EXPECT_EQ(window.InsertObject(&option), orvia::S_OK);
    EXPECT_FALSE(movie->alpha);

    // Inside a template nothing is placed.
    tagTemplate0 settings;
    settings.placement = {10, 10, 310, 60};
    settings.number = 1;
    ASSERT_NE(window.LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
    ASSERT_TRUE(window.GoToTemplateField(1));
    const size_t made = movies.files.size();
    EXPECT_EQ(window.InsertObject(&record), orvia::E_FAIL);
    EXPECT_EQ(movies.files.size(), made);
}

// The alpha option reaches only a movie: after a picture it changes nothing.
TEST(WindowRtfInput, TheAlphaOptionOfAPictureChangesNothing)
{
    ScopedHost host(720);
    StandInMovies movies;
    orvia::ScopedService<orvia::IEmbeddedMovieSource> media(&movies);
    LoaderScope scope(&LoadStandIn);
    CWindow2D window;
    orvia::RtfObjectRecord movieRecord = MovieRecord("goal.mov", false);
    ASSERT_EQ(window.InsertObject(&movieRecord), orvia::S_OK);
    auto* movie = dynamic_cast<StandInMovie*>(window.GetLastMedia());
    ASSERT_NE(movie, nullptr);
    orvia::RtfObjectRecord picture;
    std::snprintf(picture.szName, sizeof(picture.szName), "%s", "logo.png");
    picture.nKind = orvia::kRtfObjectImage;
    ASSERT_EQ(window.InsertObject(&picture), orvia::S_OK);
    ASSERT_NE(window.GetLastMedia(), movie);
    orvia::RtfObjectRecord option = MovieRecord("", true);
    EXPECT_EQ(window.InsertObject(&option), orvia::S_OK);
    EXPECT_FALSE(movie->alpha);
}

// A picture placed while the window's scene plays records no undo step; the
// engine's undo switch is back as it was afterwards.
TEST(WindowRtfInput, APicturePlacedOnAirRecordsNoUndoStep)
{
    ScopedHost host(720);
    LoaderScope scope(&LoadStandIn);
    CSceneGraph scene(false);
    auto* window = new CWindow2D();
    auto* node = new CNode(window, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    window->SetDynamic(true);
    orvia::RtfObjectRecord record;
    std::snprintf(record.szName, sizeof(record.szName), "%s", "logo.png");
    record.nKind = orvia::kRtfObjectImage;
    ASSERT_EQ(CPelmar2dCGWnd::M_bDisableUndo.load(), 0);

    ASSERT_EQ(window->InsertObject(&record), orvia::S_OK);
    EXPECT_TRUE(window->LegacyWindow().DLObject().EntryAddedToUndoList()) << "off air: one undo step";
    scene.SetPlayStateWord(0x4u);
    ASSERT_EQ(window->InsertObject(&record), orvia::S_OK);
    EXPECT_FALSE(window->LegacyWindow().DLObject().EntryAddedToUndoList()) << "on air: none";
    EXPECT_EQ(CPelmar2dCGWnd::M_bDisableUndo.load(), 0);
    EXPECT_EQ(ImageCount(*window), 2u);
    scene.SetPlayStateWord(0);
    node->Release();
}

} // namespace
