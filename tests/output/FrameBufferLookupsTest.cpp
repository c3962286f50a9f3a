// A frame buffer's lookups of its messages over its two scene managers by
// search mode, the selected item and the play-map list, the first loop of
// the canvas message, the view-angle records, the screen alignment of a
// node through the current view angle, the preview's size by standard and
// the extraction of one field of a 720-pixel-wide picture.

#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/VideoStandards.h"
#include "output/OutputTestSupport.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/animation/Transformation.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"
#include "text/window/LayoutTestSupport.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;

CPlayItem* LookupItem(const char* name, const char* path, const char* guid)
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    item->GetScene()->SetMessageName(QString::fromLatin1(name));
    item->SetFilePath(QString::fromLatin1(path));
    item->SetGuidText(QString::fromLatin1(guid));
    return item;
}

// FB1 holds "News" on both sides and "Weather" on its canvas; FB2 holds
// "News" on its canvas only.
class FrameBufferLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first.SetNumber(1);
        second.SetNumber(2);
        outputNews = LookupItem("News", "/air/news.orv", "{A}");
        canvasNews = LookupItem("News", "/shows/news.orv", "{B}");
        weather = LookupItem("Weather", "/shows/weather.orv", "{C}");
        otherNews = LookupItem("News", "/fb2/news.orv", "{D}");
        ASSERT_TRUE(first.GetOutputSceneManager()->AddToPlayMap(outputNews, nullptr));
        ASSERT_TRUE(first.GetCanvasSceneManager()->AddToPlayMap(canvasNews, nullptr));
        ASSERT_TRUE(first.GetCanvasSceneManager()->AddToPlayMap(weather, nullptr));
        ASSERT_TRUE(second.GetCanvasSceneManager()->AddToPlayMap(otherNews, nullptr));
    }

    CFrameBuffer first{nullptr};
    CFrameBuffer second{nullptr};
    CPlayItem* outputNews = nullptr;
    CPlayItem* canvasNews = nullptr;
    CPlayItem* weather = nullptr;
    CPlayItem* otherNews = nullptr;
};

TEST_F(FrameBufferLookups, TextLookupsSearchTheManagersTheModeNames)
{
    enum Finder { kName, kFile, kDescription, kGuid };
    const struct
    {
        CFrameBuffer* buffer;
        Finder finder;
        const char* text;
        int32_t mode;
        CPlayItem* expected;
    } cases[] = {
        {&first, kName, "News", CFrameBuffer::kSearchBoth, outputNews}, // the output first
        {&first, kName, "News", CFrameBuffer::kSearchOutput, outputNews},
        {&first, kName, "News", CFrameBuffer::kSearchCanvas, canvasNews},
        {&first, kName, "News", 3, nullptr}, // both sides hold it, yet mode 3 searches none
        {&first, kName, "News", -1, nullptr},
        {&first, kName, "Weather", CFrameBuffer::kSearchOutput, nullptr},
        {&first, kName, "Weather", CFrameBuffer::kSearchBoth, weather},
        {&second, kName, "News", CFrameBuffer::kSearchBoth, otherNews},
        {&second, kName, "News", CFrameBuffer::kSearchOutput, nullptr},
        {&first, kFile, "/shows/news.orv", CFrameBuffer::kSearchBoth, canvasNews},
        {&first, kFile, "/shows/news.orv", CFrameBuffer::kSearchOutput, nullptr},
        {&first, kDescription, "Untitled", CFrameBuffer::kSearchCanvas, canvasNews},
        {&first, kGuid, "{C}", CFrameBuffer::kFindByGuid, weather},
        {&first, kGuid, "{A}", CFrameBuffer::kFindByGuid, outputNews},
        {&first, kGuid, "{D}", CFrameBuffer::kFindByGuid, nullptr}, // the other buffer's
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text) + " mode " + std::to_string(row.mode));
        const QString text = QString::fromLatin1(row.text);
        CPlayItem* found = nullptr;
        switch (row.finder) {
        case kName:
            found = row.buffer->GetSceneByName(text, row.mode);
            break;
        case kFile:
            found = row.buffer->GetSceneByFilename(text, row.mode);
            break;
        case kDescription:
            found = row.buffer->GetSceneByDescription(text, row.mode);
            break;
        case kGuid:
            found = row.buffer->GetSceneByGUID(text, row.mode);
            break;
        }
        EXPECT_EQ(found, row.expected);
    }
    EXPECT_EQ(first.GetSceneByID(weather->GetId()), weather);
    EXPECT_EQ(first.GetSceneByID(otherNews->GetId()), nullptr);
}

TEST_F(FrameBufferLookups, SelectionFollowsTheSideLastSelectedAndListsGoInPlayMapOrder)
{
    ASSERT_TRUE(first.SelectSceneByName(weather, false, false));
    EXPECT_FALSE(first.GetOutputSelected());
    EXPECT_EQ(first.GetSelectedItem(), weather);
    ASSERT_TRUE(first.SelectSceneByName(outputNews, true, false));
    EXPECT_TRUE(first.GetOutputSelected());
    EXPECT_EQ(first.GetSelectedItem(), outputNews);

    std::vector<CPlayItem*> items{otherNews};
    first.GetSceneList(items, false);
    EXPECT_EQ(items, (std::vector<CPlayItem*>{canvasNews, weather}));
    first.GetSceneList(items, true);
    EXPECT_EQ(items, (std::vector<CPlayItem*>{outputNews}));
}

TEST(FrameBufferViewAngles, AnIndexOutsideTheFourGivesTheCameraRecord)
{
    CFrameBuffer buffer(nullptr);
    for (const int32_t index : {7, -1, 4})
        EXPECT_EQ(&buffer.GetViewAngle(index), &buffer.GetViewAngle(0)) << index;
    EXPECT_EQ(&buffer.GetAltViewAngle(), &buffer.GetViewAngle(0));
    buffer.SetAltViewAngleIndex(2);
    EXPECT_EQ(&buffer.GetAltViewAngle(), &buffer.GetViewAngle(2));
    buffer.SetAltViewAngleIndex(9);
    EXPECT_EQ(&buffer.GetAltViewAngle(), &buffer.GetViewAngle(0));
}

TEST(FrameBufferLoops, TheFirstEnabledLoopGivesTheIterationsEndlessIsMinusOne)
{
    const struct
    {
        const char* label;
        double iterations;
        double enabled;
        int32_t expected;
    } cases[] = {
        {"three repeats", 3.0, 1.0, 3},
        {"endless (the largest double)", std::numeric_limits<double>::max(), 1.0, -1},
        {"one past the largest count", 2147483647.0, 1.0, -1},
        {"disabled", 3.0, 0.0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CFrameBuffer buffer(nullptr);
        auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph* scene = item->GetScene();
        CNode* content = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), scene);
        content->FindTransformation(QStringLiteral("Default"))->Resize(99.0f, false, true);
        scene->AddLink(content, nullptr, -1, false);
        ASSERT_GE(buffer.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        EXPECT_EQ(buffer.GetLoopIterations(), 0) << "no loop node";
        bool create = true;
        CNode* loops = scene->GetLoopsNode(&create);
        ASSERT_NE(loops, nullptr);
        ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopEnabled, 20, row.enabled, 2, 1, nullptr, false));
        ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopFrames, 20, 10.0, 2, 1, nullptr, false));
        ASSERT_TRUE(loops->SetKeyFrame(orvia::attr::LoopIterations, 20, row.iterations, 2, 1, nullptr, false));
        EXPECT_EQ(buffer.GetLoopIterations(), row.expected);
    }
    CFrameBuffer empty(nullptr);
    EXPECT_EQ(empty.GetLoopIterations(), 0);
}

// A 720 x 486 canvas shown one to one: the current view angle's viewport
// and a pixel projection, through a GL that projects points.
class FrameBufferAlign : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedContextType = orvia::CurrentContextType();
        orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
        orvia::SetCurrentContextType(ContextTypeWin);
        gl.PixelProjection(kWidth, kHeight);
        orvia::CViewAngle& angle = buffer.GetViewAngle(0);
        angle.SetViewport(0, 0, kWidth, kHeight);
        angle.SetProjection(gl.projection);
        window = new CWindow2D;
        window->SetSize(200, 100);
        scene.AddWindow(window, 17.0, 23.0, 0.0);
        node = window->GetOwnerNode();
    }
    void TearDown() override
    {
        orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
        orvia::SetCurrentContextType(savedContextType);
    }

    static constexpr int kWidth = 720;
    static constexpr int kHeight = 486;
    int32_t savedContextType = 0;
    orvia::test::MatrixGL gl;
    CFrameBuffer buffer{nullptr};
    orvia::test::FakeSceneOutput output;
    orvia::test::OutputScene scene{output};
    CWindow2D* window = nullptr;
    CNode* node = nullptr;
};

TEST_F(FrameBufferAlign, ATextWindowAtTheCentreProjectsToTheViewportCentreLessHalfItsSize)
{
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(buffer.AlignToScreen(CFrameBuffer::kAlignCentre, CFrameBuffer::kAlignCentre, node, 0, &x, &y));
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int viewport[4] = {0, 0, kWidth, kHeight};
    double wx = 0.0, wy = 0.0, wz = 0.0;
    ASSERT_TRUE(gl.Project(x, y, 0.0, identity, gl.projection, viewport, &wx, &wy, &wz));
    EXPECT_NEAR(wx, kWidth * 0.5 - 100.0, 1e-6);
    EXPECT_NEAR(wy, kHeight * 0.5 - 50.0, 1e-6);

    // Edges: left and bottom are the viewport's; right and top take the
    // window's whole size off. Mode 5 leaves its output alone.
    const struct
    {
        int32_t horizontal, vertical;
        double x, y;
    } cases[] = {
        {CFrameBuffer::kAlignLeft, CFrameBuffer::kAlignBottom, 0.0, 0.0},
        {CFrameBuffer::kAlignRight, CFrameBuffer::kAlignTop, kWidth - 200.0, kHeight - 100.0},
        {5, CFrameBuffer::kAlignBottom, -7.0, 0.0},
        {CFrameBuffer::kAlignLeft, 5, 0.0, -7.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.horizontal) + " " + std::to_string(row.vertical));
        x = -7.0;
        y = -7.0;
        ASSERT_TRUE(buffer.AlignToScreen(row.horizontal, row.vertical, node, 0, &x, &y));
        EXPECT_NEAR(x, row.x, 1e-6);
        EXPECT_NEAR(y, row.y, 1e-6);
    }
}

TEST_F(FrameBufferAlign, ARotatedNodeIsRefusedAndNothingIsWritten)
{
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XRotation, 0, 0.001, 0, 0, nullptr, false));
    double x = 99.0, y = 99.0;
    EXPECT_FALSE(buffer.AlignToScreen(CFrameBuffer::kAlignCentre, CFrameBuffer::kAlignCentre, node, 0, &x, &y));
    EXPECT_EQ(x, 99.0);
    EXPECT_EQ(y, 99.0);
    // Below the tolerance it counts as unrotated.
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XRotation, 0, 1e-6, 0, 0, nullptr, false));
    EXPECT_TRUE(buffer.AlignToScreen(CFrameBuffer::kAlignCentre, CFrameBuffer::kAlignCentre, node, 0, &x, &y));
}

TEST(FrameBufferPreviewSize, TheStandardGivesThePreviewSize)
{
    const struct
    {
        const char* label;
        CS standard;
        int32_t width, height;
    } cases[] = {
        {"portrait user", CS(720, 1280, 1, 1, 0, 0, 29.97f), 640, 640},
        {"1024 x 768 user", CS(1024, 768, 1, 1, 0, 0, 29.97f), 640, 480},
        {"small user", CS(320, 240, 1, 1, 0, 0, 29.97f), 320, 240},
        {"HD 1080i", HD1080I_60M, 640, 360},
        {"HD 720p", HD720P_60M, 640, 360},
        {"PAL 16:9", PAL_16x9, 320, 180},
        {"NTSC 16:9", NTSC_16x9, 320, 180},
        {"NTSC", NTSC601, 640, 432},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CFrameBuffer buffer(nullptr);
        ASSERT_TRUE(buffer.SetResolution(row.standard));
        int32_t width = 0, height = 0;
        buffer.GetPreviewSize(&width, &height);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
    }
}

TEST(FrameBufferField, EverySecondLineOfA720WidePictureIsPacked)
{
    constexpr int32_t kLines = 5;
    std::vector<uint32_t> picture(static_cast<size_t>(720 * kLines));
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint32_t>(i / 720); // each pixel its line
    CFrameBuffer buffer(nullptr);
    buffer.SetPictureSize(720, kLines);
    std::vector<uint32_t> field(static_cast<size_t>(720 * 3), 0xFFu);
    ASSERT_TRUE(buffer.ExtractField(field.data(), picture.data(), 1));
    EXPECT_EQ(field[0], 1u);
    EXPECT_EQ(field[720], 3u);
    EXPECT_EQ(field[720 * 2 - 1], 3u);
    EXPECT_EQ(field[720 * 2], 0xFFu) << "two lines from line 1 of five";
    ASSERT_TRUE(buffer.ExtractField(field.data(), picture.data(), 0));
    EXPECT_EQ(field[720 * 2], 4u);

    EXPECT_FALSE(buffer.ExtractField(nullptr, picture.data(), 0));
    EXPECT_FALSE(buffer.ExtractField(field.data(), nullptr, 0));
    // A narrower picture would be read past its end: refused, nothing written.
    std::vector<uint32_t> narrow(static_cast<size_t>(640 * kLines), 7u);
    std::vector<uint32_t> untouched(static_cast<size_t>(720 * 3), 0xFFu);
    buffer.SetPictureSize(640, kLines);
    EXPECT_FALSE(buffer.ExtractField(untouched.data(), narrow.data(), 0));
    EXPECT_EQ(untouched, std::vector<uint32_t>(static_cast<size_t>(720 * 3), 0xFFu));
}

} // namespace
