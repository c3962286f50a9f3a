// Setting a template field's text for callers that hold it already (data and
// plug-in paths), and the refresh of the elements that a field update runs:
// a template's characters, its animated background image, embedded objects.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "support/LogCapture.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/2DTextImage.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orvia::test::RecordingGL;

// A background picture that keeps a first-image size and counts its
// viewport resets.
class BackgroundPicture : public CPrimitive, public C2DTextImage
{
public:
    explicit BackgroundPicture(int32_t fitMode) : m_fitMode(fitMode) {}
    void DrawInRect(CPrimitive*, CAnimationState*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void SetFitMode(int32_t mode) override { m_fitMode = mode; }
    int32_t GetFitMode() const override { return m_fitMode; }
    bool GetFirstImageSize(int32_t* width, int32_t* height) const override
    {
        *width = size[0];
        *height = size[1];
        return true;
    }
    void SetFirstImageSize(int32_t width, int32_t height) override { size = {width, height}; }
    int32_t ResetViewport() override { return ++resets; }

    std::array<int32_t, 2> size{};
    int resets = 0;

private:
    int32_t m_fitMode;
};

// An embedded primitive that counts its enables.
class CountingImagePrimitive : public CPrimitive
{
public:
    void Enable(int32_t argument) override { ++enables; }
    int enables = 0;
};

using TemplateText = orvia::test::TemplateWindowTest;

TEST_F(TemplateText, AStoppedWindowTakesTheTextThroughDisplayData)
{
    CLegacyRowBased* rb = AddTemplate(window, 1, QStringLiteral("Start"))->RowBased();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(window.SetTemplateText(rb, QStringLiteral("Score 1"), 1));
    EXPECT_EQ(rb->GetUnicodeText(true, 13), QStringLiteral("Score 1"));
    EXPECT_TRUE(rb->HasPendingUpdate()) << "the drawing thread takes the new data";
    EXPECT_EQ(window.GetTemplateText(0), QString()) << "a shown window records when the data is taken";
    EXPECT_TRUE(window.UpdateDynamicTemplates());
    EXPECT_EQ(window.GetTemplateText(0), QStringLiteral("Score 1"));

    // A hidden window records at once; the wide-text form forwards.
    window.SetVisible(false, 4);
    EXPECT_TRUE(window.SetTemplateText(rb, u"Score 2", 0));
    EXPECT_EQ(window.GetTemplateText(0), QStringLiteral("Score 2"));
    EXPECT_EQ(window.GetPreviousTemplateText(0), QStringLiteral("Score 1"));
    EXPECT_TRUE(window.SetTemplateText(rb, static_cast<const char16_t*>(nullptr), 0));
    EXPECT_EQ(rb->GetUnicodeText(true, 13), QString());

    EXPECT_FALSE(window.SetTemplateText(nullptr, QStringLiteral("Lost"), 1));
}

TEST_F(TemplateText, ARunningDynamicWindowFeedsOnlyItsOwnFields)
{
    CLegacyRowBased* own = AddTemplate(window, 1, QStringLiteral("Home"))->RowBased();
    CWindow2D other;
    CLegacyRowBased* foreign = AddTemplate(other, 1, QStringLiteral("Away"))->RowBased();
    window.SetObjectTexture(true);   // playing, without a scene
    window.SetDynamic(true);
    window.LegacyWindow().DLObject().AddText("Free text");

    EXPECT_TRUE(window.SetTemplateText(own, QStringLiteral("Home 2"), 0));
    EXPECT_EQ(own->GetUnicodeText(true, 13), QStringLiteral("Home 2"));
    EXPECT_FALSE(own->HasPendingUpdate()) << "no display data while the text manager draws";
    EXPECT_EQ(window.GetTemplateText(0), QStringLiteral("Home 2"));

    // A field of another window names no region here: nothing of this
    // window (its free text, its fields) is replaced by it.
    const QString before = window.GetValueTextW(own);
    const int32_t elements = window.LegacyWindow().DisplayData().ElementList().GetCount();
    EXPECT_TRUE(window.SetTemplateText(foreign, QStringLiteral("Away 2"), 0));
    EXPECT_EQ(window.GetValueTextW(own), before);
    EXPECT_EQ(window.LegacyWindow().DisplayData().ElementList().GetCount(), elements);
}

// A field taken out of its window (a template cut from the list while a data
// source still holds it) has no display data the drawing thread would take:
// while the window plays the update is refused, logged and leaves the field
// as it was; while it does not play the text is set without new data.
TEST_F(TemplateText, AFieldOutOfItsWindowCannotBeUpdatedWhileItPlays)
{
    window.SetName(QStringLiteral("Scores"));
    CLegacy2DElement* element = AddTemplate(window, 7, QStringLiteral("Home 1"));
    CLegacyRowBased* rb = element->RowBased();
    CMyElementOL& list = window.LegacyWindow().DisplayData().ElementList();
    std::unique_ptr<CMyElementObj> cut = list.Remove(list.IndexOf(element));
    ASSERT_EQ(cut.get(), element);

    orvia::test::LogCapture log;
    window.SetObjectTexture(true);   // playing, without a scene
    EXPECT_FALSE(window.SetTemplateText(rb, QStringLiteral("Home 2"), 1));
    EXPECT_EQ(rb->GetUnicodeText(true, 13), QStringLiteral("Home 1"));
    EXPECT_FALSE(rb->HasPendingUpdate());
    EXPECT_EQ(log.Count("Main", "Cannot update template 7 in text window Scores"), 1u);

    window.SetObjectTexture(false);
    EXPECT_TRUE(window.SetTemplateText(rb, QStringLiteral("Home 3"), 1));
    EXPECT_EQ(rb->GetUnicodeText(true, 13), QStringLiteral("Home 3"));
    EXPECT_FALSE(rb->HasPendingUpdate()) << "nothing is handed to the drawing thread";

    // Put back into the list, the field takes updates on air again.
    list.Insert(list.GetCount(), std::move(cut));
    window.SetObjectTexture(true);
    EXPECT_TRUE(window.SetTemplateText(rb, QStringLiteral("Home 4"), 1));
    EXPECT_TRUE(rb->HasPendingUpdate());
    EXPECT_EQ(log.Count("Main", "Cannot update template"), 1u);
}

TEST_F(TemplateText, AnAnimatedTemplateBackgroundFollowsTheElementsSize)
{
    struct Case
    {
        const char* what;
        int32_t fitMode;
        bool animated;
        bool follows;
    };
    const Case cases[] = {
        {"fitted, animated", 0, true, true},
        {"other fit mode", 1, true, false},
        {"not animated", 0, false, false},
    };
    for (const Case& c : cases) {
        CWindow2D w;
        CLegacy2DElement* element = AddTemplate(w, 1, QStringLiteral("Text"));
        BackgroundPicture picture(c.fitMode);
        element->RowBased()->SetBackground(4, nullptr, &picture);
        element->AnimationMode(c.animated);
        EXPECT_TRUE(w.UpdateRowBasedElements(element)) << c.what;
        const int32_t bottom = element->GetRect(&w.LegacyWindow().DisplayData()).bottom;
        if (c.follows) {
            EXPECT_EQ(picture.size, (std::array<int32_t, 2>{element->Width(), bottom})) << c.what;
            EXPECT_EQ(picture.resets, 1) << c.what;
            EXPECT_TRUE(w.UpdateRowBasedElements(element));
            EXPECT_EQ(picture.resets, 1) << c.what << ": an unchanged size resets nothing";
        } else {
            EXPECT_EQ(picture.size, (std::array<int32_t, 2>{0, 0})) << c.what;
            EXPECT_EQ(picture.resets, 0) << c.what;
        }
        element->RowBased()->SetBackground(0, nullptr, nullptr);
    }

    CMyCharObj character(U'x');
    EXPECT_FALSE(window.UpdateRowBasedElements(&character));
    EXPECT_FALSE(window.UpdateRowBasedElements(nullptr));
}

TEST_F(TemplateText, FieldUpdatesRefreshTheFieldsElements)
{
    CLegacy2DElement* element = AddTemplate(window, 1, QStringLiteral("Hi"));
    BackgroundPicture picture(0);
    element->RowBased()->SetBackground(4, nullptr, &picture);
    element->AnimationMode(true);

    // Each way of setting the field refreshes its element: the animated
    // background takes the element's size.
    const std::array<int32_t, 2> elementSize{element->Width(),
                                             element->GetRect(&window.LegacyWindow().DisplayData()).bottom};
    EXPECT_TRUE(window.SetValueText(QStringLiteral("A longer value"), 1));
    EXPECT_EQ(picture.resets, 1);
    EXPECT_EQ(picture.size, elementSize);
    picture.size = {0, 0};
    EXPECT_TRUE(window.SetTemplateText(element->RowBased(), QStringLiteral("x"), 1));
    EXPECT_EQ(picture.resets, 2);
    EXPECT_EQ(picture.size, elementSize);
    element->RowBased()->SetBackground(0, nullptr, nullptr);
}

TEST_F(TemplateText, RefreshingEnablesEmbeddedObjectsThatMove)
{
    auto image = std::make_unique<CountingImagePrimitive>();
    auto movie = std::make_unique<CountingImagePrimitive>();
    CountingImagePrimitive* imagePrimitive = image.get();
    CountingImagePrimitive* moviePrimitive = movie.get();
    const uint16_t imageKey = window.AddEmbeddedPrimitive(std::move(image), 1);
    const uint16_t movieKey = window.AddEmbeddedPrimitive(std::move(movie), 10);
    CMyElementOL& list = window.LegacyWindow().DisplayData().ElementList();
    CMyElementObj* still = list.Insert(0, std::make_unique<CMyBitmapObj>(1, imageKey, 40, 20));
    CMyElementObj* playing = list.Insert(1, std::make_unique<CMyBitmapObj>(10, movieKey, 40, 20));

    EXPECT_TRUE(window.UpdateEmbeddedElements(still));
    EXPECT_EQ(imagePrimitive->enables, 0) << "an image its window draws is left as it is";
    still->AnimationMode(true);
    EXPECT_TRUE(window.UpdateEmbeddedElements(still));
    EXPECT_EQ(imagePrimitive->enables, 1);
    EXPECT_TRUE(window.UpdateEmbeddedElements(playing));
    EXPECT_EQ(moviePrimitive->enables, 1);

    playing->SetDelFlag();
    EXPECT_FALSE(window.UpdateEmbeddedElements(playing));
    EXPECT_FALSE(window.UpdateEmbeddedElements(nullptr));
    EXPECT_EQ(moviePrimitive->enables, 1);

    // The whole list (-1) reaches both again; a missing field refreshes nothing.
    playing->DeSetDelFlag();
    EXPECT_TRUE(window.UpdateTemplateElements(-1));
    EXPECT_EQ(imagePrimitive->enables, 2);
    EXPECT_EQ(moviePrimitive->enables, 2);
    EXPECT_FALSE(window.UpdateTemplateElements(3));
}

} // namespace
