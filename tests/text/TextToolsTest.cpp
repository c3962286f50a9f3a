// Text tools: keyboard layouts of a thread, the font preference, and the
// glyph's tie to the 3D character that draws it.

#include "platform/registry/RegistryStore.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/fonts/FontPreferences.h"
#include "text/ports/GlyphCharacterMaker.h"
#include "text/richtext/KeyboardLayout.h"
#include "text/richtext/RichTextGlyph.h"
#include "text/richtext/RichTextGlyphHolder.h"
#include "text/richtext/RichTextPara.h"
#include "text/rtf/KeyboardLanguage.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orvia {
namespace {

TEST(KeyboardLayout, SwitchingReturnsThePreviousLayoutAndFollowsTheLanguage)
{
    std::thread([] {
        EXPECT_EQ(CurrentKeyboardLayout(), 0x04090409u);
        // Already active, or null: nothing changes, the current one comes back.
        EXPECT_EQ(SwitchKeyboardLayout(0x04090409u, false), 0x04090409u);
        EXPECT_EQ(SwitchKeyboardLayout(0, false), 0x04090409u);

        EXPECT_EQ(SwitchKeyboardLayout(0xF0010401u, false), 0x04090409u) << "Arabic (a device variant)";
        EXPECT_EQ(CurrentKeyboardLayout(), 0xF0010401u);
        EXPECT_EQ(CurrentKeyboardLanguage(), 0x0401u);
        EXPECT_EQ(SwitchKeyboardLayout(0x04070407u, false), 0xF0010401u);
        EXPECT_EQ(SwitchKeyboardLayout(0x12340000u, false), 0u) << "no language";
        EXPECT_EQ(CurrentKeyboardLayout(), 0x04070407u);

        // A language switch by the RTF reader shows as that language's layout.
        ActivateLanguageKeyboard(0x0419);
        EXPECT_EQ(CurrentKeyboardLayout(), 0x04190419u);
    }).join();
    // Another thread keeps its own layout.
    std::thread([] { EXPECT_EQ(CurrentKeyboardLayout(), 0x04090409u); }).join();
}

TEST(KeyboardLayout, TheChangeFlagHoldsForTheCallOnly)
{
    // On a thread of its own: the layout is per thread, and the other tests
    // of this program expect the default one on theirs.
    std::thread([] {
        EXPECT_FALSE(IsKeyboardChanging());
        SwitchKeyboardLayout(0x040C040Cu, true);
        EXPECT_FALSE(IsKeyboardChanging());
    }).join();
}

TEST(FontPreferences, RegistryFontsAreDisabledByThePreference)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.DeleteValue(QStringLiteral("Preference"), QStringLiteral("DISABLE REGISTRY FONTS"));
    EXPECT_FALSE(IsRegistryFontsDisabled());
    ASSERT_TRUE(store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("DISABLE REGISTRY FONTS"), 1));
    EXPECT_TRUE(IsRegistryFontsDisabled());
    ASSERT_TRUE(store.WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("DISABLE REGISTRY FONTS"), 0));
    EXPECT_FALSE(IsRegistryFontsDisabled());
}

// A 3D character (or another primitive) that records the glyphs it is given.
class GlyphPrimitive : public CPrimitive, public IRichTextGlyphHolder
{
public:
    explicit GlyphPrimitive(int32_t type) { SetTypeId(type); }
    void SetGlyph(CRichTextGlyph* glyph) override { given.push_back(glyph); }
    std::vector<CRichTextGlyph*> given;
};

TEST(RichTextGlyph, NodesTellTheirCharacterWhichGlyphItDraws)
{
    auto* character = new GlyphPrimitive(ptype::Character3D);
    auto* other = new GlyphPrimitive(ptype::Character3D);
    auto* group = new GlyphPrimitive(ptype::Group);
    CNode* first = new CNode(character, nullptr, false);
    CNode* second = new CNode(other, nullptr, false);
    CNode* plain = new CNode(group, nullptr, false);
    for (CNode* node : {first, second, plain})
        node->AddRef();

    CRichTextGlyph glyph(36, 0);
    glyph.SetNode(first);
    EXPECT_EQ(glyph.GetNode(), first);
    EXPECT_EQ(character->given, std::vector<CRichTextGlyph*>{&glyph});
    glyph.SetNode(second);
    EXPECT_EQ(character->given, (std::vector<CRichTextGlyph*>{&glyph, nullptr})) << "the node left draws none";
    EXPECT_EQ(other->given, std::vector<CRichTextGlyph*>{&glyph});
    glyph.SetNode(plain);
    EXPECT_TRUE(group->given.empty()) << "only 3D characters are told";
    glyph.SetNode(nullptr);
    EXPECT_EQ(glyph.GetNode(), nullptr);
    EXPECT_EQ(other->given.back(), nullptr);

    for (CNode* node : {first, second, plain})
        node->Release();
}

// The 3D text's side of the glyph builder: makes a node with a recording 3D
// character for each request (none for the code 'x', as when the character
// cannot be made) and keeps the requests.
class RecordingCharacterMaker : public IGlyphCharacterMaker
{
public:
    ~RecordingCharacterMaker() override
    {
        for (CNode* node : nodes)
            node->Release();
    }
    CNode* MakeGlyphCharacter(const CRichTextGlyph&, const GlyphCharacterRequest& request) override
    {
        requests.push_back(request);
        if (request.code == 'x')
            return nullptr;
        auto* character = new GlyphPrimitive(ptype::Character3D);
        CNode* node = new CNode(character, nullptr, false);
        node->AddRef();
        nodes.push_back(node);
        characters.push_back(character);
        return node;
    }
    std::vector<GlyphCharacterRequest> requests;
    std::vector<CNode*> nodes;
    std::vector<GlyphPrimitive*> characters;
};

TEST(RichTextGlyph, BuildingCharactersGivesEveryGlyphWithoutANodeItsOwn)
{
    CRichTextPara para(QStringLiteral("ax b\r"), test::FormatOf("DejaVu Sans", 30));
    ASSERT_TRUE(para.Layout(0.0, &test::LayoutCache()));
    const int32_t glyphs = para.GetGlyphCount();
    ASSERT_EQ(glyphs, 4) << "a, x, space and b; the paragraph end has none";

    RecordingCharacterMaker maker;
    EXPECT_EQ(para.BuildGlyphCharacters(maker), 3) << "'x' could not be made";
    ASSERT_EQ(maker.requests.size(), 4u);
    for (const GlyphCharacterRequest& request : maker.requests) {
        EXPECT_EQ(request.buildParam, -100000);
        EXPECT_EQ(request.horizontalScale, 1.0);
        EXPECT_EQ(request.textFlags, 0);
        EXPECT_STREQ(request.logFont.lfFaceName, "DejaVu Sans");
        EXPECT_EQ(request.logFont.lfHeight, -40) << "30 pt at 96 pixels per inch";
    }
    EXPECT_EQ(maker.requests[0].code, 'a');
    EXPECT_EQ(maker.requests[0].glyphId, para.GetGlyph(0)->GetGlyphId());
    EXPECT_EQ(para.GetGlyph(0)->GetNode(), maker.nodes[0]);
    EXPECT_EQ(maker.characters[0]->given, std::vector<CRichTextGlyph*>{para.GetGlyph(0)});
    EXPECT_EQ(para.GetGlyph(1)->GetNode(), nullptr);

    // A second build only asks again for the glyph that still has no node.
    maker.requests.clear();
    EXPECT_EQ(para.BuildGlyphCharacters(maker), 0);
    ASSERT_EQ(maker.requests.size(), 1u);
    EXPECT_EQ(maker.requests[0].code, 'x');
    for (int32_t g = 0; g < glyphs; ++g)
        para.GetGlyph(g)->SetNode(nullptr);
}

} // namespace
} // namespace orvia
