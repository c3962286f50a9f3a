// What the canvas view's element commands and automation ask of one element
// of a text window: its matte state, the primitive type it stands for, the
// texture rectangle of a picture, and the automation object of the element
// at the caret.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "platform/services/ServiceSlot.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/ElementProxyMaker.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A picture of a given type whose texture is twice as wide as its pixels look.
class WidePicture : public CPrimitive, public C2DTextImage
{
public:
    explicit WidePicture(int32_t type) { SetTypeId(type); }
    void DrawInRect(CPrimitive*, CAnimationState*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void SetFitMode(int32_t) override {}
    bool GetTextureLayout(double* aspect, double* width, double* height) const override
    {
        *aspect = 2.0;
        *width = 0.75;
        *height = 1.0;
        return true;
    }
};

class ElementOperations : public orvia::test::RecordingGLWindowTest
{
protected:
    // A picture element of `kind` whose primitive has `type`, at the end of the list.
    CMyElementObj* AddPicture(int32_t kind, int32_t type, CPrimitive** primitive = nullptr)
    {
        auto picture = std::make_unique<WidePicture>(type);
        if (primitive)
            *primitive = picture.get();
        const uint16_t key = window.AddEmbeddedPrimitive(std::move(picture), kind);
        return List().Insert(List().GetCount(),
                             std::make_unique<CMyBitmapObj>(static_cast<uint8_t>(kind), key, 40, 20));
    }
    CMyElementObj* AddTemplate()
    {
        tagTemplate0 settings;
        settings.placement = {10, 10, 310, 60};
        settings.number = 1;
        return window.LegacyWindow().DLObject().AddLegacy2D(&settings);
    }
    CMyElementOL& List() { return window.LegacyWindow().DisplayData().ElementList(); }

    CWindow2D window;
};

TEST_F(ElementOperations, MatteIsTheCharactersMaskOrTheEmbeddedPrimitivesFlag)
{
    CMyElementObj* letter = List().Insert(0, std::make_unique<CMyCharObj>(U'A'));
    CMyElementObj* space = List().Insert(1, std::make_unique<CMyCharObj>(U' '));
    CPrimitive* primitive = nullptr;
    CMyElementObj* picture = AddPicture(1, orvia::ptype::Image2D, &primitive);
    CMyBitmapObj orphan(1, 999, 40, 20);   // no entry under its key
    CMyElementObj* field = AddTemplate();

    EXPECT_TRUE(window.CanElementMatte(letter));
    EXPECT_FALSE(window.IsElementMatte(letter));
    EXPECT_TRUE(window.ToggleElementMatte(letter));
    EXPECT_TRUE(window.IsElementMatte(letter));
    EXPECT_TRUE(static_cast<CMyCharObj*>(letter)->IsMask());
    EXPECT_TRUE(window.ToggleElementMatte(letter));
    EXPECT_FALSE(window.IsElementMatte(letter));
    EXPECT_FALSE(window.CanElementMatte(space));

    EXPECT_TRUE(window.CanElementMatte(picture));
    EXPECT_TRUE(window.ToggleElementMatte(picture));
    EXPECT_TRUE(primitive->IsMaskObject());
    EXPECT_TRUE(window.IsElementMatte(picture));

    for (CMyElementObj* none : {static_cast<CMyElementObj*>(&orphan), field, static_cast<CMyElementObj*>(nullptr)}) {
        EXPECT_FALSE(window.CanElementMatte(none));
        EXPECT_FALSE(window.IsElementMatte(none));
        EXPECT_FALSE(window.ToggleElementMatte(none));
    }
}

TEST_F(ElementOperations, AnElementStandsForItsPrimitivesTypeATemplateFor30)
{
    CMyElementObj* letter = List().Insert(0, std::make_unique<CMyCharObj>(U'A'));
    CMyElementObj* image = AddPicture(1, orvia::ptype::Image2D);
    CMyElementObj* movie = AddPicture(10, orvia::ptype::Media);
    CMyElementObj* flipbook = AddPicture(9, orvia::ptype::Flipbook);
    CMyBitmapObj orphan(1, 999, 40, 20);
    CMyElementObj* field = AddTemplate();
    const struct
    {
        const char* what;
        const CMyElementObj* element;
        int32_t type;
    } cases[] = {
        {"no element", nullptr, orvia::ptype::TextWindow},
        {"a character", letter, orvia::ptype::TextWindow},
        {"an image", image, orvia::ptype::Image2D},
        {"a movie", movie, orvia::ptype::Media},
        {"a flipbook", flipbook, orvia::ptype::Flipbook},
        {"a picture without its primitive", &orphan, orvia::ptype::TextWindow},
        {"a template field", field, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window.GetElementType(c.element), c.type) << c.what;

    // The caret in the template: its element is the current one.
    ASSERT_TRUE(window.GoToTemplateField(1));
    EXPECT_EQ(window.GetCurrentElementType(), 30);
}

TEST_F(ElementOperations, APicturesTextureRectangleTakesItsPixelAspect)
{
    CMyElementObj* picture = AddPicture(1, orvia::ptype::Image2D);
    CMyElementObj* flipbook = AddPicture(9, orvia::ptype::Flipbook);
    CMyDisplayData* data = &window.LegacyWindow().DisplayData();
    data->Layout();
    float rc[8] = {0, 0, 0, 0, -1, -1, -1, -1};
    uint32_t texture = 77;
    EXPECT_FALSE(window.GetEmbeddedTextureRect(nullptr, data, rc, &texture));
    EXPECT_FALSE(window.GetEmbeddedTextureRect(picture, nullptr, rc, &texture));
    EXPECT_FALSE(window.GetEmbeddedTextureRect(picture, data, nullptr, &texture));
    EXPECT_FALSE(window.GetEmbeddedTextureRect(picture, data, rc, nullptr));

    const orvia::engine2d::Rect32 rect = picture->GetRect(data);
    ASSERT_TRUE(window.GetEmbeddedTextureRect(picture, data, rc, &texture));
    EXPECT_EQ(rc[0], static_cast<float>(rect.left));
    EXPECT_EQ(rc[1], static_cast<float>(rect.top));
    EXPECT_EQ(rc[2], static_cast<float>(rect.left + 2 * (rect.right - rect.left)));
    EXPECT_EQ(rc[3], static_cast<float>(rect.bottom));
    // It has no texture GL knows: nothing is bound, the coordinates stay.
    EXPECT_EQ(texture, 77u);
    EXPECT_EQ(rc[4], -1.0f);

    const orvia::engine2d::Rect32 book = flipbook->GetRect(data);
    ASSERT_TRUE(window.GetEmbeddedTextureRect(flipbook, data, rc, &texture));
    EXPECT_EQ(rc[2], static_cast<float>(book.right)) << "a flipbook draws no texture of its own";
}

// Proxies that say what they were made for.
class TaggedProxy : public orvia::IAutomationProxy
{
public:
    explicit TaggedProxy(std::string what) : tag(std::move(what)) {}
    void Release() override { delete this; }
    std::string tag;
};

class TaggingMaker : public orvia::IElementProxyMaker
{
public:
    orvia::IAutomationProxy* MakeClockTimerProxy(CWindow2D&) override { return new TaggedProxy("clock"); }
    orvia::IAutomationProxy* MakeFieldProxy(CWindow2D&, CLegacyRowBased& field) override
    {
        lastField = &field;
        return new TaggedProxy("field");
    }
    orvia::IAutomationProxy* MakeEmbeddedProxy(CWindow2D&, CPrimitive& embedded) override
    {
        lastEmbedded = &embedded;
        return new TaggedProxy("embedded");
    }
    orvia::IAutomationProxy* MakeEmptyElementProxy(CWindow2D&) override { return new TaggedProxy("empty"); }
    CLegacyRowBased* lastField = nullptr;
    CPrimitive* lastEmbedded = nullptr;
};

std::string TagOf(orvia::IAutomationProxy* proxy)
{
    if (!proxy)
        return "none";
    const std::string tag = static_cast<TaggedProxy*>(proxy)->tag;
    proxy->Release();
    return tag;
}

TEST_F(ElementOperations, TheCurrentElementsProxyFollowsWhatTheCaretIsOn)
{
    EXPECT_EQ(TagOf(window.GetCurrentElementDispatch()), "none") << "no automation subsystem";
    TaggingMaker maker;
    orvia::ScopedService<orvia::IElementProxyMaker> installed(&maker);

    EXPECT_EQ(TagOf(window.GetCurrentElementDispatch()), "empty") << "nothing at the caret";
    window.LegacyWindow().DLObject().AddText("Go");
    EXPECT_EQ(TagOf(window.GetCurrentElementDispatch()), "empty") << "a character";

    auto picture = std::make_unique<WidePicture>(orvia::ptype::Image2D);
    CPrimitive* raw = picture.get();
    ASSERT_TRUE(window.InsertPicture(std::move(picture), 40, 20));
    EXPECT_EQ(TagOf(window.GetCurrentElementDispatch()), "embedded");
    EXPECT_EQ(maker.lastEmbedded, raw);

    CMyElementObj* field = AddTemplate();
    ASSERT_TRUE(window.GoToTemplateField(1));
    EXPECT_EQ(TagOf(window.GetCurrentElementDispatch()), "field");
    EXPECT_EQ(maker.lastField, static_cast<CLegacy2DElement*>(field)->RowBased());

    for (int32_t kind : {CWindow2D::kClock, CWindow2D::kTimerUp, CWindow2D::kTimerDown}) {
        CWindow2D clock(kind);
        EXPECT_EQ(TagOf(clock.GetCurrentElementDispatch()), "clock") << kind;
    }
}

} // namespace
