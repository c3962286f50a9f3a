// The glyph pages the text windows share: windows of one font find each
// other's glyphs drawn and uploaded, another share group gets a texture of
// its own over the same pixels, a glyph of another size, face or effect is
// its own, and the pages of faces no window uses are released beyond what
// is kept for a later read; when the pages forget every glyph, what a
// compiled list or a text buffer binds keeps its texture. The windows reach
// the pages as the program's do: through the service slot, while they are
// made.

#include "text/engine2d/Engine2DTestSupport.h"
#include "text/window/WindowGLFixture.h"

#include "platform/services/ServiceSlot.h"
#include "render/2DTextVBO.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/glyphs/CacheChar.h"
#include "text/engine2d/glyphs/GlyphPageStore.h"
#include "text/engine2d/glyphs/ROVUFontCache.h"
#include "text/window/TextBlock.h"
#include "text/window/Window2D.h"
#include "text/window/Window2DQuadSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::CountPrefix;
using orvia::test::FontOf;
using orvia::test::RecordingGL;

class SharedGlyphPages : public orvia::test::RecordingGLWindowTest
{
protected:
    // The pages installed as the program installs them, keeping `kept`
    // pages of faces no window uses.
    void Install(int32_t kept)
    {
        service.reset();
        pages = std::make_shared<CGlyphPageStore>(nullptr, CGlyphPageStore::kDefaultPageSize, kept);
        service = std::make_unique<orvia::ScopedService<CGlyphPageStore>>(pages.get());
    }
    void SetUp() override
    {
        RecordingGLWindowTest::SetUp();
        Install(CGlyphPageStore::kDefaultKeptUnusedPages);
    }
    void TearDown() override
    {
        service.reset();
        RecordingGLWindowTest::TearDown();
    }

    // A window in `face` at `pixels` holding `text`, laid out and cached.
    static std::unique_ptr<CWindow2D> Window(const QString& text, const char* face = "DejaVu Sans",
                                             int32_t pixels = 30, const EFFPAR& effects = EFFPAR())
    {
        auto window = std::make_unique<CWindow2D>();
        window->LegacyWindow().SetFontEffectData(FontOf(face, pixels), effects);
        Fill(*window, text);
        return window;
    }
    // Draws the window's characters as one text block.
    static bool Draw(CWindow2D& window, CGL* gl)
    {
        CMyDisplayData& data = window.LegacyWindow().DisplayData();
        CTextBlock block;
        for (int32_t i = 0; i < data.ElementList().GetCount(); ++i)
            block.m_elements.push_back(data.ElementList().At(i));
        return window.DrawTextBlock(&block, nullptr, 1, gl);
    }
    static CCacheChar Key(CWindow2D& window, int32_t index)
    {
        CMyDisplayData& data = window.LegacyWindow().DisplayData();
        CCacheChar key = CCacheChar::For(*static_cast<CMyCharObj*>(data.ElementList().At(index)), data);
        data.FontCache().GetCacheChar(key);
        return key;
    }

    std::shared_ptr<CGlyphPageStore> pages;
    std::unique_ptr<orvia::ScopedService<CGlyphPageStore>> service;
};

TEST_F(SharedGlyphPages, WindowsOfOneFontShareTheGlyphsAndTheirUpload)
{
    auto first = Window(QStringLiteral("ab"));
    ASSERT_TRUE(Draw(*first, &gl));
    EXPECT_EQ(pages->RenderedCount(), 2u);
    EXPECT_EQ(CountPrefix(gl.Calls(), "TexImage2D("), 1);

    // A second window (a later read of the message) draws nothing again and
    // sends nothing again.
    gl.ClearCalls();
    auto second = Window(QStringLiteral("ba"));
    ASSERT_TRUE(Draw(*second, &gl));
    EXPECT_EQ(pages->RenderedCount(), 2u);
    EXPECT_EQ(pages->EntryCount(), 2u);
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(second->LegacyWindow().DisplayData().FontCache().PageCount(), 1);
    EXPECT_EQ(CountPrefix(gl.Calls(), "TexImage2D("), 0);
    EXPECT_EQ(CountPrefix(gl.Calls(), "TexSubImage2D("), 0);
    EXPECT_EQ(CountPrefix(gl.Calls(), "GenTextures("), 0);
    EXPECT_EQ(Key(*second, 1).m_nTexX, Key(*first, 0).m_nTexX);

    // A context that shares no objects with the first gets a texture of its
    // own over the same pixels.
    RecordingGL other;
    ASSERT_TRUE(second->LegacyWindow().DisplayData().FontCache().LoadTex(Key(*second, 0).m_nTexture, &other));
    EXPECT_EQ(CountPrefix(other.Calls(), "GenTextures("), 1);
    EXPECT_EQ(CountPrefix(other.Calls(), "TexImage2D("), 1);
    EXPECT_EQ(pages->RenderedCount(), 2u);

    // A glyph added by one window is sent again to the texture both use.
    gl.ClearCalls();
    auto third = Window(QStringLiteral("c"));
    ASSERT_TRUE(Draw(*first, &gl));
    EXPECT_EQ(CountPrefix(gl.Calls(), "TexSubImage2D("), 1);

    // Each window keeps its own texture filter on the shared texture.
    first->LegacyWindow().DisplayData().FontCache().TextureFilter(0);
    gl.ClearCalls();
    ASSERT_TRUE(first->LegacyWindow().DisplayData().FontCache().LoadTex(0, &gl));
    ASSERT_TRUE(second->LegacyWindow().DisplayData().FontCache().LoadTex(0, &gl));
    const auto calls = gl.Calls();
    EXPECT_EQ(CountPrefix(calls, "TexParameteri("), 4);   // nearest for the first, linear for the second
    EXPECT_EQ(CountPrefix(calls, "TexSubImage2D("), 0);
}

TEST_F(SharedGlyphPages, AnotherSizeFaceOrEffectIsNotServedTheGlyphOfOne)
{
    auto plain = Window(QStringLiteral("H"));
    const CCacheChar base = Key(*plain, 0);
    ASSERT_GE(base.m_nTexture, 0);
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CWindow2D>()> make;
        bool samePage;
    };
    EFFPAR edged;
    edged.edgeCount = 1;
    edged.edgeType[0] = EFFPAR::kEdgeBorder;
    edged.edgeSize[0] = 3;
    edged.SetEdgeColorWithAlpha(0, orvia::engine2d::ColorWithAlpha(0xFF0000, 255));
    const std::vector<Case> cases{
        {"larger", [] { return Window(QStringLiteral("H"), "DejaVu Sans", 60); }, true},
        {"another face", [] { return Window(QStringLiteral("H"), "DejaVu Serif"); }, false},
        {"an edge", [&] { return Window(QStringLiteral("H"), "DejaVu Sans", 30, edged); }, true},
    };
    for (const Case& c : cases) {
        const uint64_t rendered = pages->RenderedCount();
        auto window = c.make();
        const CCacheChar key = Key(*window, 0);
        EXPECT_FALSE(key.SameKey(base)) << c.name;
        EXPECT_EQ(pages->RenderedCount(), rendered + 1) << c.name;
        EXPECT_EQ(key.m_nTexture == base.m_nTexture, c.samePage) << c.name;
        EXPECT_FALSE(key.m_nTexture == base.m_nTexture && key.m_nTexX == base.m_nTexX && key.m_nTexY == base.m_nTexY)
            << c.name;
    }
}

TEST_F(SharedGlyphPages, PagesOfFacesNoWindowUsesAreReleasedBeyondWhatIsKept)
{
    struct Case
    {
        const char* name;
        int32_t kept;
        bool released;
    };
    for (const Case& c : {Case{"kept for a later read", CGlyphPageStore::kDefaultKeptUnusedPages, false},
                          Case{"none kept", 0, true}}) {
        Install(c.kept);
        auto sans = Window(QStringLiteral("ab"));
        auto serif = Window(QStringLiteral("ab"), "DejaVu Serif");
        ASSERT_TRUE(Draw(*sans, &gl));
        ASSERT_EQ(pages->PageCount(), 2) << c.name;
        // Both faces have a window: no page is unused.
        EXPECT_EQ(pages->UnusedPageCount(), 0) << c.name;
        gl.ClearCalls();
        sans.reset();
        EXPECT_EQ(pages->PageCount(), c.released ? 1 : 2) << c.name;
        EXPECT_EQ(pages->UnusedPageCount(), c.released ? 0 : 1) << c.name;
        EXPECT_EQ(pages->EntryCount(), c.released ? 2u : 4u) << c.name;
        // A released page's texture goes back to its context.
        EXPECT_EQ(CountPrefix(gl.Calls(), "DeleteTextures("), c.released ? 1 : 0) << c.name;
        // The serif window's glyphs stay where they were.
        EXPECT_GE(Key(*serif, 0).m_nTexture, 0) << c.name;

        const uint64_t rendered = pages->RenderedCount();
        auto again = Window(QStringLiteral("ab"));
        EXPECT_EQ(pages->RenderedCount(), rendered + (c.released ? 2u : 0u)) << c.name;
        EXPECT_EQ(pages->UnusedPageCount(), 0) << c.name;
    }
}

// The pages forget every glyph when they are full (another window filled
// them). A block's compiled list and a text buffer go on binding the texture
// they were made with: it is given back once the last of them goes. Drawn
// again, the window caches its glyphs anew and sends its page once.
TEST_F(SharedGlyphPages, ForgottenPagesKeepTheTexturesThatListsAndBuffersBind)
{
    for (const bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "the list goes first" : "the buffer goes first");
        auto window = Window(QStringLiteral("ab"));
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        auto block = std::make_unique<CTextBlock>();
        for (int32_t i = 0; i < data.ElementList().GetCount(); ++i)
            block->m_elements.push_back(data.ElementList().At(i));
        ASSERT_TRUE(window->DrawTextBlock(block.get(), nullptr, 1, &gl));
        ASSERT_NE(block->m_nDisplayList, 0u);
        CWindow2DQuadSource quads(*window);
        auto buffer = std::make_unique<C2DTextVBO>(&quads, 0);
        ASSERT_EQ(buffer->Load(0), orvia::kVboOk);
        ASSERT_FALSE(buffer->IsEmpty());

        gl.ClearCalls();
        pages->Clear();
        EXPECT_EQ(pages->EntryCount(), 0u);
        EXPECT_EQ(CountPrefix(gl.Calls(), "DeleteTextures("), 0) << "the list and the buffer bind it";
        if (listFirst)
            block.reset();
        else
            buffer.reset();
        EXPECT_EQ(CountPrefix(gl.Calls(), "DeleteTextures("), 0) << "the other still binds it";
        block.reset();
        buffer.reset();
        EXPECT_EQ(CountPrefix(gl.Calls(), "DeleteTextures("), 1);

        gl.ClearCalls();
        const uint64_t rendered = pages->RenderedCount();
        ASSERT_TRUE(Draw(*window, &gl));
        EXPECT_EQ(pages->RenderedCount(), rendered + 2);
        EXPECT_EQ(CountPrefix(gl.Calls(), "GenTextures("), 1);
        EXPECT_EQ(CountPrefix(gl.Calls(), "TexImage2D("), 1);
        EXPECT_EQ(CountPrefix(gl.Calls(), "TexSubImage2D("), 0) << "both glyphs went with the page";
        pages->Clear();
    }
}

TEST_F(SharedGlyphPages, AWindowOfAnotherGlyphFontCacheKeepsPagesOfItsOwn)
{
    auto own = orvia::test::MakeWindow();
    own->SetFontEffectData(FontOf("DejaVu Sans", 30), EFFPAR());
    own->DLObject().AddWideText(QStringLiteral("x"));
    CMyDisplayData& data = own->DisplayData();
    CCacheChar key = CCacheChar::For(*static_cast<CMyCharObj*>(data.ElementList().At(0)), data);
    ASSERT_TRUE(data.FontCache().CacheChar(key));
    EXPECT_EQ(data.FontCache().EntryCount(), 1u);
    EXPECT_EQ(pages->EntryCount(), 0u);
}

} // namespace
