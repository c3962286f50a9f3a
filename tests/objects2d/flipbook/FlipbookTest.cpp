// Flipbooks: which image each frame and field shows, play to end, the
// counter that runs through pauses, sequences made with ImageMagick loaded
// through the texture pool (and the failure message), the file-list
// properties and the record of versions 2 and 3; what the primitive's
// operations and the scene's calls do to a flipbook and its images.

#include "objects2d/ImagePrimitiveSupport.h"
#include "objects2d/clocks/MapProperties.h"
#include "objects2d/clocks/RecordBytes.h"
#include "support/TempDir.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ClockFlipbookRegistration.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "objects2d/ports/LoadProgress.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/primitive/TemplateData.h"
#include "gl/GLCapabilities.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "support/gl/RecordingGL.h"
#include "support/scene/FakeSceneDocument.h"
#include "scene/ports/CanvasViewRoles.h"
#include "scene/ports/SceneDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using orvia::test::FakeSceneOutput;
using orvia::test::TempDir;
using orvia::test::TestImageHost;

// Writes a `width` x `height` picture of one colour with ImageMagick.
bool MakePicture(const std::string& path, const char* colour, int width = 4, int height = 4)
{
    const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) + " xc:"
        + colour + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

class FlipbookOnScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::RegisterClockFlipbookAndSpacingPrimitives();
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_scene.SetPropertyManager(&m_properties);
        m_flipbook = new CFlipbookPrimitive();
        m_node = new CNode(m_flipbook, &m_scene, true);
        m_node->SetName(QStringLiteral("Logo spin"));
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
    }
    void TearDown() override
    {
        m_scene.SetDefaultFrameBuffer(nullptr);
        m_scene.SetPropertyManager(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }
    // Images 0..count-1 without files, keyed in order.
    void FillWith(int32_t count)
    {
        const QString prefix = QString::fromStdString(m_dir.file("frame_"));
        for (int32_t i = 0; i < count; ++i)
            ASSERT_TRUE(MakePicture(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("png"), i, 2)
                                        .toStdString(),
                                    i % 2 ? "blue" : "red"));
        ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("png"), 0, count - 1, 2));
    }
    int32_t KeyOf(const C2DObjectPrimitive* image) const
    {
        for (int32_t key = 0; key < m_flipbook->GetImageCount(); ++key) {
            if (m_flipbook->ImageByKey(key) == image)
                return key;
        }
        return -1;
    }

    TempDir m_dir;
    TestImageHost m_host;
    FakeSceneOutput m_output;
    orvia::test::MapProperties m_properties;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    CFlipbookPrimitive* m_flipbook = nullptr;
};

// The status bar's progress: the positions sent and the ends.
class RecordingProgress : public orvia::ILoadProgress
{
public:
    void BeginLoad(const QString& text) override { texts.push_back(text.toStdString()); }
    void SendProgress(int32_t position) override { positions.push_back(position); }
    void EndProgress() override { ++ends; }
    std::vector<int32_t> positions;
    std::vector<std::string> texts;
    int ends = 0;

private:
    orvia::ScopedService<orvia::ILoadProgress> m_service{this};
};

TEST(Flipbook, SequenceFileNames)
{
    const QString prefix = QStringLiteral("C:\\seq\\clip_");
    EXPECT_EQ(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("tga"), 8, 3), QStringLiteral("C:\\seq\\clip_008.tga"));
    EXPECT_EQ(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("tga"), 11, 3), QStringLiteral("C:\\seq\\clip_011.tga"));
    EXPECT_EQ(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("tga"), 123, 2), QStringLiteral("C:\\seq\\clip_123.tga"));
}

TEST_F(FlipbookOnScene, FramesPickImagesLoopingOrHolding)
{
    FillWith(10);
    ASSERT_EQ(m_flipbook->GetFrameCount(), 10);
    ASSERT_TRUE(m_node->GetTransformation()->SetStart(100));
    struct Case { bool loop; int32_t frame; int32_t index; } cases[] = {
        {true, 100, 0}, {true, 109, 9}, {true, 110, 0}, {true, 99, -1}, {true, 125, 5},
        {false, 150, 9}, {false, 105, 5},
    };
    for (const Case& c : cases) {
        m_flipbook->SetLoop(c.loop);
        EXPECT_EQ(m_flipbook->FrameToImageIndex(c.frame), c.index) << c.frame;
        EXPECT_EQ(KeyOf(m_flipbook->GetFrameImage(c.frame, true)), c.index) << c.frame;
    }
}

TEST_F(FlipbookOnScene, FieldModeSpendsTwoImagesAFrame)
{
    FillWith(10);
    m_flipbook->SetFieldMode(true);
    EXPECT_EQ(KeyOf(m_flipbook->GetFieldImage(3, 1)), 7);
    EXPECT_EQ(KeyOf(m_flipbook->GetFieldImage(0, 1)), 0);
    EXPECT_EQ(KeyOf(m_flipbook->GetFieldImage(2, 1)), 5);
}

TEST_F(FlipbookOnScene, OneImageInFieldModeIsShownEverywhere)
{
    FillWith(1);
    m_flipbook->SetFieldMode(true);
    for (int32_t frame : {0, 1, 7, 100})
        for (int32_t field : {0, 1, 2})
            EXPECT_EQ(KeyOf(m_flipbook->GetFieldImage(frame, field)), 0);
}

TEST_F(FlipbookOnScene, PlayToEndInFieldModeFinishesFromFrameFive)
{
    FillWith(10);
    m_flipbook->SetPlayToEnd(true);
    m_flipbook->SetFieldMode(true);
    EXPECT_FALSE(m_flipbook->IsFinished(4));
    EXPECT_TRUE(m_flipbook->IsFinished(5));
    m_flipbook->SetFieldMode(false);
    EXPECT_FALSE(m_flipbook->IsFinished(9));
    EXPECT_TRUE(m_flipbook->IsFinished(10));
}

TEST_F(FlipbookOnScene, TheCounterRunsThroughPausesOnlyOnceStarted)
{
    FillWith(10);
    m_flipbook->SetIgnorePauses(true);
    m_flipbook->SetLoop(true);
    ASSERT_TRUE(m_node->GetTransformation()->Resize(999.0f, false, true));
    m_flipbook->AdvanceCounter(3, 1);
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), -1.0f);
    EXPECT_EQ(KeyOf(m_flipbook->GetFrameImage(3, true)), 3);
    m_flipbook->SetCounter(0.0f);
    m_flipbook->AdvanceCounter(40, 1);
    m_flipbook->AdvanceCounter(40, 2);  // the second field does not count
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), 1.0f);
    EXPECT_EQ(KeyOf(m_flipbook->GetFrameImage(40, true)), 1);
    m_flipbook->SetRunning(false);
    m_flipbook->AdvanceCounter(41, 1);
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), 1.0f);
}

// The scene starts the counter when it plays (media frame 0) and puts it
// back on a reset (-1); a flipbook that is not running keeps its counter.
TEST_F(FlipbookOnScene, TheScenesMediaFrameStartsAndResetsTheCounter)
{
    FillWith(10);
    m_flipbook->SetIgnorePauses(true);
    m_flipbook->SetLoop(true);
    ASSERT_TRUE(m_node->GetTransformation()->Resize(999.0f, false, true));
    EXPECT_TRUE(m_scene.SetMediaFrame(0));
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), 0.0f);
    m_flipbook->AdvanceCounter(7, 0);
    m_flipbook->AdvanceCounter(8, 0);
    EXPECT_EQ(KeyOf(m_flipbook->GetFrameImage(500, true)), 2);

    EXPECT_TRUE(m_scene.SetMediaFrame(-1));
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), -1.0f);
    EXPECT_EQ(KeyOf(m_flipbook->GetFrameImage(5, true)), 5); // the timeline frame picks again

    m_flipbook->SetCounter(4.0f);
    m_flipbook->SetRunning(false);
    EXPECT_FALSE(m_scene.SetMediaFrame(0));
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), 4.0f);
}

// What the images answer for the flipbook, asked through the primitive as
// the scene asks it: one surface without children, the alpha-trim option
// and the matte given to every image, the mask pass of the image of the
// current frame.
TEST_F(FlipbookOnScene, ItsImagesAnswerForItThroughThePrimitive)
{
    FillWith(4);
    m_flipbook->SetLoop(true);
    ASSERT_TRUE(m_node->GetTransformation()->Resize(999.0f, false, true));
    CPrimitive* primitive = m_flipbook;
    EXPECT_EQ(m_node->GetChildCount(), 0);
    EXPECT_EQ(primitive->GetSurfaceCount(), 1);

    primitive->SetAlphaTrimOn(true);
    EXPECT_TRUE(primitive->IsAlphaTrimOn());
    for (int32_t key = 0; key < 4; ++key)
        EXPECT_TRUE(m_flipbook->ImageByKey(key)->IsAlphaTrimOn()) << key;

    C2DObjectPrimitive* now = m_flipbook->GetFrameImage(m_flipbook->GetCurrentFrame(), true);
    ASSERT_NE(now, nullptr);
    primitive->NextMaskPass();
    primitive->NextMaskPass();
    EXPECT_EQ(now->GetMaskPass(), 2);
    EXPECT_EQ(primitive->GetMaskPass(), 2);
    for (int32_t key = 0; key < 4; ++key) {
        if (m_flipbook->ImageByKey(key) != now) {
            EXPECT_EQ(m_flipbook->ImageByKey(key)->GetMaskPass(), 0) << key;
        }
    }
    primitive->ResetMaskPass();
    EXPECT_EQ(now->GetMaskPass(), 0);
    EXPECT_EQ(primitive->GetMaskPass(), 0);

    // The matte turns over for the flipbook and every image.
    EXPECT_TRUE(m_flipbook->ToggleMatte());
    EXPECT_TRUE(primitive->IsMaskObject());
    for (int32_t key = 0; key < 4; ++key)
        EXPECT_TRUE(m_flipbook->ImageByKey(key)->IsMaskObject()) << key;
    EXPECT_FALSE(m_flipbook->ToggleMatte());
    for (int32_t key = 0; key < 4; ++key)
        EXPECT_FALSE(m_flipbook->ImageByKey(key)->IsMaskObject()) << key;

    // A template field named after an image is that image on the flipbook's node.
    m_flipbook->ImageByKey(2)->SetObjectName(QStringLiteral("Spin Three"));
    const std::unique_ptr<CTemplateData> field = primitive->CreateTemplateData(QStringLiteral("spin three"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetPrimitive(), m_flipbook->ImageByKey(2));
    EXPECT_EQ(field->GetNode(), m_node);
    EXPECT_EQ(field->GetIndex(), -1);
    EXPECT_EQ(primitive->CreateTemplateData(QStringLiteral("Spin Four")), nullptr);
    EXPECT_EQ(primitive->CreateTemplateData(QString()), nullptr);

    // Without images the flipbook's own word answers, and nothing is placed.
    CFlipbookPrimitive empty;
    CPrimitive* none = &empty;
    none->NextMaskPass();
    EXPECT_EQ(none->GetMaskPass(), 1);
    float extents[6] = {};
    EXPECT_EQ(none->GetProjectedExtents(extents), 0);
    double x[4], y[4], z[4];
    EXPECT_FALSE(none->GetScreenPosition(0, 0, x, y, z, false, nullptr, nullptr));
}

// The scene's own calls reach the flipbook: the render flag of each pass
// runs or stops its counter, and its node leaving the scene deletes its
// images (a node that stays in the scene keeps them).
TEST_F(FlipbookOnScene, TheScenesCallsRunItsCounterAndReleaseItsImages)
{
    FillWith(3);
    m_flipbook->SetIgnorePauses(true);
    ASSERT_TRUE(m_node->GetTransformation()->Resize(999.0f, false, true));
    m_flipbook->SetCounter(0.0f);
    m_node->SetRenderFlag(false);  // a pass that keeps no books
    m_flipbook->AdvanceCounter(5, 0);
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), 0.0f);
    m_node->SetRenderFlag(true);
    m_flipbook->AdvanceCounter(5, 0);
    EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), 1.0f);
    CPrimitive base(false);
    EXPECT_FALSE(static_cast<CPrimitive&>(base).TakeNodeRenderFlag(true));

    CPrimitive* primitive = m_flipbook;
    primitive->OnLeavingScene(false, true);
    EXPECT_EQ(m_flipbook->GetImageCount(), 3);

    m_node->AddRef("test");
    m_scene.RemoveNode(m_node, false, false);
    EXPECT_EQ(m_flipbook->GetImageCount(), 0);
    EXPECT_FALSE(m_flipbook->HasPicture());
    m_node->Release("test");
}

// The reload slots and the file names asked through the primitive: the
// file list rebuilds the images, embedded images name their files, and
// only images that are not embedded reload from disk.
TEST_F(FlipbookOnScene, ItsImagesReloadAndNameTheirFilesThroughThePrimitive)
{
    CPrimitive* primitive = m_flipbook;
    EXPECT_FALSE(primitive->HasImage());
    EXPECT_FALSE(primitive->ReloadFromDisk());
    const QString folder = QString::fromStdString(m_dir.file(""));
    ASSERT_TRUE(MakePicture(m_dir.file("a.png"), "red"));
    ASSERT_TRUE(MakePicture(m_dir.file("b.png"), "blue"));
    m_flipbook->SetInternalProperty(QStringLiteral("_Flipbook Path"), orvia::Variant::FromString(folder), 0);
    m_flipbook->SetInternalProperty(QStringLiteral("_Flipbook Files"),
                                    orvia::Variant::FromString(QStringLiteral("a.png\tb.png\t")), 0);
    primitive->OnMadeOrphan();
    EXPECT_EQ(m_flipbook->GetImageCount(), 2);
    EXPECT_TRUE(primitive->HasImage());

    QStringList names;
    primitive->GetFileNamesW(names);
    ASSERT_EQ(names.size(), 2) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(names[0].contains(QStringLiteral("a.png")));
    EXPECT_TRUE(names[1].contains(QStringLiteral("b.png")));
    EXPECT_FALSE(primitive->ReloadFromDisk());  // embedded: nothing to reload

    m_flipbook->SetEmbedImageData(false);
    std::list<std::string> none;
    primitive->GetFileNames(none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(primitive->ReloadFromDisk());
    EXPECT_EQ(m_flipbook->GetImageCount(), 2);
}

// The node's content drawn through the primitive: the flipbook takes its
// image's extents flat and answers that it drew, also without an image,
// so that the draw path does not render it (and count) a second time.
// The matte turns over through the primitive as well.
TEST_F(FlipbookOnScene, ItsContentDrawTakesTheImagesExtentsAndAnswersForItself)
{
    FillWith(2);
    ASSERT_TRUE(m_node->GetTransformation()->Resize(999.0f, false, true));
    const float covered[6] = {-2.0f, 2.0f, -1.0f, 1.0f, -0.5f, 0.5f};
    m_flipbook->ImageByKey(1)->SetExtents(covered);
    CPrimitive* primitive = m_flipbook;
    const int32_t frame = 1;
    EXPECT_TRUE(primitive->DrawContent(nullptr, &frame, 0));
    const std::array<float, 6> expected{-2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 0.0f};
    EXPECT_EQ(m_flipbook->GetExtents(), expected);

    CFlipbookPrimitive empty;
    EXPECT_TRUE(static_cast<CPrimitive&>(empty).DrawContent(nullptr, &frame, 0));

    EXPECT_FALSE(primitive->ToggleMaskObject());  // off before the turn
    EXPECT_TRUE(primitive->IsMaskObject());
    EXPECT_TRUE(m_flipbook->ImageByKey(0)->IsMaskObject());
    EXPECT_TRUE(primitive->ToggleMaskObject());
    EXPECT_FALSE(m_flipbook->ImageByKey(1)->IsMaskObject());
}

// Field mode through the primitive's content draw: the field as given picks
// the image (as the render picks it) and runs the counter, which counts on
// the first field only; the image draws for the mapped field.
TEST_F(FlipbookOnScene, InFieldModeTheContentDrawPicksByTheFieldAndCountsOnTheFirst)
{
    struct Mapping { int32_t field; int32_t mapped; };
    for (const Mapping& m : {Mapping{-1, -1}, Mapping{0, 0}, Mapping{1, 1}, Mapping{2, 0}, Mapping{3, 2}, Mapping{5, 4}})
        EXPECT_EQ(CFlipbookPrimitive::ImageField(m.field), m.mapped) << m.field;

    FillWith(10);
    ASSERT_TRUE(m_node->GetTransformation()->Resize(999.0f, false, true));
    m_flipbook->SetFieldMode(true);
    m_flipbook->SetIgnorePauses(true);
    for (int32_t key = 0; key < 10; ++key) {
        const auto x = static_cast<float>(key);
        const float covered[6] = {x, x + 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        m_flipbook->ImageByKey(key)->SetExtents(covered);
    }
    CPrimitive* primitive = m_flipbook;
    struct Draw { int32_t field; float left; float counterAfter; };
    // The counter stands at 3: twice it is 6, not a multiple of 9, and
    // field 1 is added: key 7, and the counter moves to 4. Then 8 and field
    // 2 give 10, image 0 again; field 2 leaves the counter.
    m_flipbook->SetCounter(3.0f);
    for (const Draw& d : {Draw{1, 7.0f, 4.0f}, Draw{2, 0.0f, 4.0f}}) {
        EXPECT_TRUE(primitive->DrawContent(nullptr, nullptr, d.field)) << d.field;
        EXPECT_FLOAT_EQ(m_flipbook->GetExtents()[0], d.left) << d.field;
        EXPECT_FLOAT_EQ(m_flipbook->GetCounter(), d.counterAfter) << d.field;
    }
}

// The first image's size through the primitive; none without images.
TEST_F(FlipbookOnScene, ItsImageSizeIsTheFirstImages)
{
    const QString prefix = QString::fromStdString(m_dir.file("size_"));
    ASSERT_TRUE(MakePicture(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("png"), 1, 1).toStdString(),
                            "red", 24, 10));
    ASSERT_TRUE(MakePicture(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("png"), 2, 1).toStdString(),
                            "blue", 8, 6));
    ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("png"), 1, 2, 1));
    CPrimitive* primitive = m_flipbook;
    double width = -1.0, height = -1.0;
    primitive->GetTwoValues(&width, &height);
    EXPECT_DOUBLE_EQ(width, 24.0);
    EXPECT_DOUBLE_EQ(height, 10.0);
    primitive->GetTwoValues(nullptr, &height);  // each output is optional
    EXPECT_DOUBLE_EQ(height, 10.0);
    CPrimitive* second = m_flipbook->ImageByKey(1);
    second->GetTwoValues(&width, nullptr);
    EXPECT_DOUBLE_EQ(width, 8.0);

    CFlipbookPrimitive empty;
    width = height = -1.0;
    static_cast<CPrimitive&>(empty).GetTwoValues(&width, &height);
    EXPECT_DOUBLE_EQ(width, 0.0);
    EXPECT_DOUBLE_EQ(height, 0.0);
}

// Each mask option set through the primitive is the flipbook's own and
// reaches every image in the form the image draws by, also images loaded
// after it was set.
TEST_F(FlipbookOnScene, ItsMaskOptionsReachEveryImage)
{
    struct Case {
        const char* name;
        void (*set)(CPrimitive*);
        bool (*own)(const CFlipbookPrimitive&);
        bool (*image)(const C2DObjectPrimitive&);
    } cases[] = {
        {"alpha trim", [](CPrimitive* p) { p->SetAlphaTrimOn(true); },
         [](const CFlipbookPrimitive& f) { return (f.GetOptionBits() & CFlipbookPrimitive::kOptAlphaTrim) != 0; },
         [](const C2DObjectPrimitive& i) { return i.IsAlphaTrimObject(); }},
        {"soft mask", [](CPrimitive* p) { p->SetSecondMask(true); },
         [](const CFlipbookPrimitive& f) {
             return f.IsSoftMask() && (f.GetOptionBits() & CFlipbookPrimitive::kOptSoftMask) != 0;
         },
         [](const C2DObjectPrimitive& i) { return i.IsSoftMask() && i.IsSecondMask(); }},
        {"mask inside", [](CPrimitive* p) { p->SetMaskInverted(true); },
         [](const CFlipbookPrimitive& f) { return f.IsMaskInverted(); },
         [](const C2DObjectPrimitive& i) { return i.IsMaskInside() && i.IsMaskInverted(); }},
        {"mask group", [](CPrimitive* p) { p->SetRenderLayerBits(4); },
         [](const CFlipbookPrimitive& f) { return f.GetRenderLayerBits() == 4; },
         [](const C2DObjectPrimitive& i) { return i.GetMaskGroup() == 4 && i.GetRenderLayerBits() == 4; }},
    };
    FillWith(2);
    for (const Case& c : cases) {
        c.set(m_flipbook);
        EXPECT_TRUE(c.own(*m_flipbook)) << c.name;
        for (int32_t key = 0; key < 2; ++key)
            EXPECT_TRUE(c.image(*m_flipbook->ImageByKey(key))) << c.name << " " << key;
    }
    // A sequence loaded afterwards takes the options of the flipbook.
    FillWith(2);
    for (const Case& c : cases) {
        if (std::string(c.name) != "mask group") {
            EXPECT_TRUE(c.image(*m_flipbook->ImageByKey(1))) << c.name << " after a load";
        }
    }
    // The record keeps the soft mask in the option word.
    CFlipbookPrimitive copy;
    copy.SetOptionBits(m_flipbook->GetOptionBits());
    EXPECT_TRUE(copy.IsSoftMask());
    copy.SetOptionBits(0);
    EXPECT_FALSE(copy.IsSecondMask());
}

// Names registered through the primitive: every named image, then the
// flipbook's own key; unnamed images and a null map register nothing.
TEST_F(FlipbookOnScene, ItsNamedImagesRegisterUnderTheirNames)
{
    FillWith(3);
    m_flipbook->ImageByKey(0)->SetObjectName(QStringLiteral("Spin One"));
    m_flipbook->ImageByKey(2)->SetObjectName(QStringLiteral("Spin Three"));
    CPrimitive* primitive = m_flipbook;
    std::map<QString, CPrimitive*> names;
    primitive->RegisterByKey(&names);
    EXPECT_EQ(names[QStringLiteral("Spin One")], m_flipbook->ImageByKey(0));
    EXPECT_EQ(names[QStringLiteral("Spin Three")], m_flipbook->ImageByKey(2));
    EXPECT_EQ(names.count(QString()), 0u);
    primitive->RegisterByKey(nullptr);
}

// The draw states of the flipbook asked through the primitive, and the
// polygon state its first image sets for it: while an image answers, the
// scene's draw path does not light the picture with state 1.
TEST(FlipbookDrawState, TheDrawStatesOfItsPicturesAndThePolygonStateOfItsFirstImage)
{
    orvia::test::RecordingGL gl;
    orvia::RegisterGLObjects(nullptr, &gl, nullptr, nullptr, nullptr);
    orvia::SetCurrentContextType(ContextTypeWin);
    static int context = 0;
    gl.MakeCurrent(&context, &context);

    CFlipbookPrimitive flipbook;
    CPrimitive* primitive = &flipbook;
    primitive->SetGLRenderState(4, nullptr);
    const std::vector<std::string> drawn = gl.Calls();
    primitive->SetGLRenderState(1, nullptr);
    primitive->SetGLRenderState(2, nullptr);
    const std::vector<std::string> all = gl.Calls();
    gl.ClearCalls();
    const bool noImage = primitive->SetupTextureState(true);
    const std::vector<std::string> none = gl.Calls();

    TempDir dir;
    TestImageHost host;
    const std::string file = dir.file("poly_1.png");
    ASSERT_TRUE(MakePicture(file, "green"));
    ASSERT_TRUE(flipbook.LoadSequence(QString::fromStdString(dir.file("poly_")), QStringLiteral("png"), 1, 1, 1));
    flipbook.SetPolygonOffset(true);
    flipbook.SetPushBack(3.0f);
    gl.ClearCalls();
    const bool withImage = primitive->SetupTextureState(true);
    const std::vector<std::string> begun = gl.Calls();
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
    orvia::SetCurrentContextType(ContextTypeWin);
    GL(ContextTypeWin);
    orvia::ServiceOrDefault<CTextureManager>().Purge();

    const auto has = [](const std::vector<std::string>& calls, const std::string& line) {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    };
    using orvia::test::Hex;
    EXPECT_TRUE(has(drawn, "Color4f(1, 1, 1, 1)")) << ::testing::PrintToString(drawn);
    EXPECT_TRUE(has(drawn, "Materialf(" + Hex(GL_FRONT) + ", " + Hex(GL_SHININESS) + ", 0)"));
    EXPECT_TRUE(has(drawn, "ShadeModel(" + Hex(GL_SMOOTH) + ")"));
    EXPECT_FALSE(has(drawn, "Enable(" + Hex(GL_LIGHTING) + ")"));
    EXPECT_TRUE(has(all, "Enable(" + Hex(GL_LIGHTING) + ")")) << ::testing::PrintToString(all);
    EXPECT_TRUE(has(all, "Disable(" + Hex(GL_TEXTURE_2D) + ")"));

    EXPECT_FALSE(noImage);
    EXPECT_TRUE(none.empty()) << ::testing::PrintToString(none);
    EXPECT_TRUE(withImage);
    EXPECT_TRUE(flipbook.ImageByKey(0)->GetPolygonOffset());
    EXPECT_FLOAT_EQ(flipbook.ImageByKey(0)->GetPushBack(), 3.0f);
    EXPECT_TRUE(has(begun, "Enable(" + Hex(GL_POLYGON_OFFSET_FILL) + ")")) << ::testing::PrintToString(begun);
    EXPECT_TRUE(has(begun, "PolygonOffset(1, 3)"));
    EXPECT_FALSE(flipbook.GetLighting());
}

TEST_F(FlipbookOnScene, ASequenceLoadsThroughTheTexturePoolAndListsItsFiles)
{
    const QString prefix = QString::fromStdString(m_dir.file("clip_"));
    for (int32_t number = 8; number <= 11; ++number)
        ASSERT_TRUE(MakePicture(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("tga"), number, 3)
                                    .toStdString(),
                                "green", 6, 3));
    ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("tga"), 8, 11, 3));
    EXPECT_EQ(m_flipbook->GetImageCount(), 4);
    EXPECT_EQ(m_flipbook->GetFrameCount(), 4);
    EXPECT_EQ(m_flipbook->GetFlipbookPath(), QString::fromStdString(m_dir.file("")));
    orvia::Variant files;
    ASSERT_TRUE(m_flipbook->GetInternalProperty(QStringLiteral("_Flipbook Files"), &files, 0));
    EXPECT_EQ(files.String(), QStringLiteral("clip_008.tga\tclip_009.tga\tclip_010.tga\tclip_011.tga\t"));
    EXPECT_EQ(m_flipbook->ImageByKey(0)->m_nWidth, 6);
    EXPECT_TRUE(m_flipbook->GetFirstPath().endsWith(QStringLiteral("clip_008.tga")));
    EXPECT_TRUE(m_flipbook->GetLastPath().endsWith(QStringLiteral("clip_011.tga")));
    EXPECT_EQ(m_flipbook->GetTextureKeyList().find("clip_008.tga\t") != std::string::npos, true);
    m_flipbook->SetImageName(QStringLiteral("Caf\u00e9 \u4e00"));
    EXPECT_EQ(m_flipbook->GetName(), "Caf\xe9 ?");

    // The same list rebuilds the same images.
    auto* rebuilt = new CFlipbookPrimitive();
    CNode* node = new CNode(rebuilt, &m_scene, true);
    ASSERT_EQ(m_scene.AddLink(node, nullptr, 2, true), 2);
    rebuilt->SetInternalProperty(QStringLiteral("_Flipbook Path"), orvia::Variant::FromString(m_flipbook->GetFlipbookPath()), 0);
    rebuilt->SetInternalProperty(QStringLiteral("_Flipbook Files"),
                                 orvia::Variant::FromString(QStringLiteral("clip_009.tga\tclip_010.tga\t")), 0);
    rebuilt->LoadFromFileList();
    EXPECT_EQ(rebuilt->GetImageCount(), 2);
    EXPECT_EQ(rebuilt->GetFrameCount(), 2);
}

TEST_F(FlipbookOnScene, AMissingFileEndsTheLoadWithTheMessageAndNoImages)
{
    const QString prefix = QString::fromStdString(m_dir.file("clip_"));
    for (int32_t number : {8, 9, 11})
        ASSERT_TRUE(MakePicture(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("tga"), number, 3)
                                    .toStdString(),
                                "green"));
    orvia::PromptCollector prompts;
    EXPECT_FALSE(m_flipbook->LoadSequence(prefix, QStringLiteral("tga"), 8, 11, 3));
    EXPECT_EQ(m_flipbook->GetImageCount(), 0);
    EXPECT_TRUE(m_flipbook->GetCurrentFile().isEmpty());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text,
              QStringLiteral("Flipbook Load failed at frame 10\n") + prefix + QStringLiteral("010.tga"));
}

TEST_F(FlipbookOnScene, AnOverlongListedNameStopsTheRebuild)
{
    const QString folder = QString::fromStdString(m_dir.file(""));
    ASSERT_TRUE(MakePicture(m_dir.file("a.png"), "red"));
    m_flipbook->SetInternalProperty(QStringLiteral("_Flipbook Path"), orvia::Variant::FromString(folder), 0);
    m_flipbook->SetInternalProperty(
        QStringLiteral("_Flipbook Files"),
        orvia::Variant::FromString(QStringLiteral("a.png\t") + QString(261, QLatin1Char('x')) + QStringLiteral("\ta.png\t")), 0);
    m_flipbook->LoadFromFileList();
    EXPECT_EQ(m_flipbook->GetImageCount(), 1);
    EXPECT_EQ(m_flipbook->GetFrameCount(), 1);
}

TEST_F(FlipbookOnScene, RecordsRoundTripThroughTheFactory)
{
    FillWith(3);
    m_flipbook->SetFieldMode(true);
    m_flipbook->SetPlayToEnd(true);
    m_flipbook->SetLoop(false);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { m_flipbook->Serialize(ar); });
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Flipbook);
    auto* loaded = dynamic_cast<CFlipbookPrimitive*>(made.get());
    ASSERT_NE(loaded, nullptr);
    CNode* node = new CNode(made.release(), &m_scene, true);
    ASSERT_EQ(m_scene.AddLink(node, nullptr, 2, true), 2);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
    EXPECT_EQ(loaded->GetImageCount(), 3);
    EXPECT_EQ(loaded->GetFrameCount(), 3);
    EXPECT_TRUE(loaded->GetFieldMode());
    EXPECT_TRUE(loaded->GetPlayToEnd());
    EXPECT_FALSE(loaded->GetLoop());
    EXPECT_EQ(loaded->GetTypeName(), QStringLiteral("Flipbook"));
    EXPECT_EQ(loaded->GetTypeId(), orvia::ptype::Flipbook);
}

// Images read from the record hand their pixels to the texture pool and
// keep no picture data of their own (no pixels, saved block or DDS
// source); they keep their texture, the pool reference, also through the
// purge of unused pictures that ends a message load.
TEST_F(FlipbookOnScene, RecordImagesKeepNoPictureDataButTheirPoolPictures)
{
    FillWith(2);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { m_flipbook->Serialize(ar); });
    orvia::ServiceOrDefault<CTextureManager>().Purge();
    auto* loaded = new CFlipbookPrimitive();
    CNode* node = new CNode(loaded, &m_scene, true);
    ASSERT_EQ(m_scene.AddLink(node, nullptr, 2, true), 2);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
    ASSERT_TRUE(loaded->IsEmbedImageData());
    orvia::ServiceOrDefault<CTextureManager>().Purge();
    for (int32_t key = 0; key < 2; ++key) {
        C2DObjectPrimitive* image = loaded->ImageByKey(key);
        ASSERT_NE(image, nullptr) << key;
        EXPECT_EQ(image->m_pPixels, nullptr) << key;
        EXPECT_EQ(image->m_pSavedPixels, nullptr) << key;
        EXPECT_EQ(image->GetTexSource(), nullptr) << key;
        EXPECT_TRUE(image->HasPicture()) << key;
        EXPECT_EQ(image->AttachTexture(nullptr, 0), 0) << key << ": the pool lost the picture";
    }
}

// An image whose picture is not in the pool keeps its own copy: it is the
// only one; once the pool holds the picture the own copy goes.
TEST_F(FlipbookOnScene, AnImageKeepsItsOwnPictureUntilThePoolHoldsIt)
{
    C2DObjectPrimitive alone;
    alone.SetPixels(PixelBlock::Create(4, 4, 4));
    EXPECT_FALSE(alone.ReleaseOwnPictureData());
    EXPECT_NE(alone.m_pPixels, nullptr);

    FillWith(1);
    C2DObjectPrimitive* pooled = m_flipbook->ImageByKey(0);
    pooled->SetPixels(PixelBlock::Create(4, 4, 4));
    EXPECT_TRUE(pooled->ReleaseOwnPictureData());
    EXPECT_EQ(pooled->m_pPixels, nullptr);
    EXPECT_TRUE(pooled->HasPicture());
    EXPECT_EQ(pooled->AttachTexture(nullptr, 0), 0);
}

// Exact-size textures: a flipbook asks the GL's capabilities at
// construction and keeps the stored option only where the GL offers them;
// its images are loaded and read with exact sizes then.
TEST_F(FlipbookOnScene, ExactSizeTexturesFollowTheGLsOffer)
{
    orvia::GLCapabilities offering;
    offering.read = true;
    offering.textureNonPowerOfTwo = true;
    orvia::StoreCapabilities(offering);  // a context of this process may have told already
    const bool offered = orvia::Capabilities().textureNonPowerOfTwo;
    EXPECT_EQ(CFlipbookPrimitive::GLHasNonPowerOfTwo(), offered);

    CFlipbookPrimitive made;
    EXPECT_EQ(made.IsNonPowerOfTwo(), offered);
    EXPECT_EQ((made.GetOptionBits() & CFlipbookPrimitive::kOptNonPowerOfTwo) != 0, offered);
    made.SetOptionBits(0);
    EXPECT_FALSE(made.IsNonPowerOfTwo());
    made.SetOptionBits(CFlipbookPrimitive::kOptNonPowerOfTwo);
    EXPECT_EQ(made.IsNonPowerOfTwo(), offered);

    m_flipbook->SetOptionBits(CFlipbookPrimitive::kOptNonPowerOfTwo);  // made before the store above
    FillWith(2);
    EXPECT_EQ((m_flipbook->GetOptionBits() & CFlipbookPrimitive::kOptNonPowerOfTwo) != 0, offered);
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { m_flipbook->Serialize(ar); });
    auto* loaded = new CFlipbookPrimitive();
    CNode* node = new CNode(loaded, &m_scene, true);
    ASSERT_EQ(m_scene.AddLink(node, nullptr, 2, true), 2);
    orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
    EXPECT_EQ(loaded->IsNonPowerOfTwo(), offered);
    for (int32_t key = 0; key < 2; ++key) {
        EXPECT_EQ(loaded->ImageByKey(key)->m_bKeepNonPow2, offered) << key;
        EXPECT_EQ(m_flipbook->ImageByKey(key)->m_bNonPow2, offered) << key;
    }
}

// The flipbook header after the base record, with no images.
orvia::test::RecordBytes HeaderOnly(uint32_t version, uint32_t options, uint32_t extension)
{
    CFlipbookPrimitive base;
    orvia::test::RecordBytes bytes = orvia::test::StoreWith([&](CArchive& ar) { base.CPrimitive::Serialize(ar); });
    orvia::test::RecordBuilder b;
    b.Put(version).Put(uint32_t{0}).Put(int32_t{7});
    if (version >= 2)
        b.Put(uint32_t{0});
    if (version >= 3) {
        b.Put(options).Put(extension);
        for (uint32_t i = 0; i < extension; ++i)
            b.Put(uint8_t{0xEE});
    }
    b.Put(uint32_t{0x5A5A5A5A});  // what follows the record
    bytes.insert(bytes.end(), b.bytes.begin(), b.bytes.end());
    return bytes;
}

// A GL whose current context offers the extensions the test names.
class OfferingGL : public orvia::test::RecordingGL
{
public:
    bool HasExtension(const char* name) override
    {
        asked.emplace_back(name ? name : "");
        return offersExactSize && name && std::string(name) == "GL_ARB_texture_non_power_of_two";
    }
    bool offersExactSize = false;
    std::vector<std::string> asked;
};

// The application's canvas document, whose view lends its context.
class LendingDocument : public orvia::test::FakeSceneDocument, public orvia::ICanvasViewOwner
{
public:
    explicit LendingDocument(OfferingGL& gl) : m_gl(gl) {}
    orvia::ITransportView* GetCanvasTransportView() override { return nullptr; }
    bool MakeCanvasViewContextCurrent() override
    {
        ++made;
        return withView && m_gl.MakeCurrent(&m_context, nullptr);
    }
    void ReleaseCanvasViewContext() override
    {
        ++released;
        m_gl.MakeCurrent(nullptr, nullptr);
    }
    bool withView = true;
    int made = 0;
    int released = 0;

private:
    OfferingGL& m_gl;
    int m_context = 0;
};

// A flipbook made by the factory (as a load or the object menu makes it)
// asks the current context whether textures of any size are offered: the
// canvas view's context is made current for the question and given back;
// a thread with its own context asks that one; with no context at all the
// process's capabilities answer.
TEST(FlipbookCapability, TheConstructorAsksTheCanvasViewsContext)
{
    orvia::RegisterClockFlipbookAndSpacingPrimitives();
    OfferingGL gl;
    orvia::RegisterGLObjects(&gl, &gl, &gl, &gl, &gl);
    LendingDocument document(gl);
    const auto make = [] {
        std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Flipbook);
        auto* flipbook = dynamic_cast<CFlipbookPrimitive*>(made.get());
        EXPECT_NE(flipbook, nullptr);
        return flipbook && flipbook->IsNonPowerOfTwo();
    };
    {
        orvia::ScopedService<orvia::ISceneDocument> installed(&document);
        for (const bool offered : {true, false}) {
            gl.offersExactSize = offered;
            const int made = document.made;
            EXPECT_EQ(make(), offered);
            EXPECT_EQ(document.made, made + 1);
            EXPECT_EQ(document.released, made + 1);
            EXPECT_EQ(gl.GetCurrentContext(), nullptr);  // given back
        }
        EXPECT_FALSE(gl.asked.empty());

        // The thread's own context answers; the view's is left alone.
        int own = 0;
        ASSERT_TRUE(gl.MakeCurrent(&own, nullptr));
        gl.offersExactSize = true;
        const int made = document.made;
        EXPECT_TRUE(make());
        EXPECT_EQ(document.made, made);
        EXPECT_EQ(gl.GetCurrentContext(), &own);
        gl.MakeCurrent(nullptr, nullptr);

        // A document without a view lends nothing: the process's answer.
        document.withView = false;
        gl.asked.clear();
        EXPECT_EQ(make(), orvia::Capabilities().textureNonPowerOfTwo);
        EXPECT_TRUE(gl.asked.empty());
        EXPECT_EQ(document.released, document.made - 1);
    }
    // No canvas document at all: the process's answer.
    gl.asked.clear();
    EXPECT_EQ(make(), orvia::Capabilities().textureNonPowerOfTwo);
    EXPECT_TRUE(gl.asked.empty());
    orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(FlipbookRecord, VersionsTwoAndThreeAndTheirOptions)
{
    struct Case { uint32_t version; uint32_t options; uint32_t extension; bool fieldMode; } cases[] = {
        {2, 0, 0, false}, {3, 0x80, 12, true}, {3, 0x80, 0, true}, {1, 0, 0, false},
    };
    for (const Case& c : cases) {
        CFlipbookPrimitive flipbook;
        flipbook.SetFieldMode(!c.fieldMode);
        orvia::test::LoadWith(HeaderOnly(c.version, c.options, c.extension), [&](CArchive& ar) {
            flipbook.Serialize(ar);
            uint32_t next = 0;
            ar >> next;
            EXPECT_EQ(next, 0x5A5A5A5Au) << c.version;
        });
        EXPECT_EQ(flipbook.GetFieldMode(), c.fieldMode) << c.version;
        EXPECT_EQ(flipbook.GetFrameCount(), 7);
        EXPECT_FALSE(flipbook.GetLoop() && c.version >= 2);
    }
}

TEST(FlipbookRecord, NewerAndDamagedRecordsRaiseTheArchiveException)
{
    CFlipbookPrimitive flipbook;
    EXPECT_THROW(orvia::test::LoadWith(HeaderOnly(4, 0, 0), [&](CArchive& ar) { flipbook.Serialize(ar); }),
                 CArchiveException);
    const auto bytes = HeaderOnly(3, 0, 12);
    for (std::size_t cut = 5; cut < 30; ++cut) {
        CFlipbookPrimitive damaged;
        EXPECT_THROW(orvia::test::LoadWith(orvia::test::RecordBytes(bytes.begin(), bytes.end() - cut),
                                           [&](CArchive& ar) { damaged.Serialize(ar); }),
                     CArchiveException)
            << cut;
    }
}

} // namespace

namespace {

TEST_F(FlipbookOnScene, LoadsShowTheirProgressAndEndIt)
{
    const QString prefix = QString::fromStdString(m_dir.file("clip_"));
    for (int32_t number = 8; number <= 11; ++number)
        ASSERT_TRUE(MakePicture(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("tga"), number, 3)
                                    .toStdString(),
                                "green"));
    {
        RecordingProgress progress;
        ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("tga"), 8, 11, 3));
        EXPECT_EQ(progress.positions, (std::vector<int32_t>{0, 3, 6, 10}));
        EXPECT_EQ(progress.ends, 1);
        EXPECT_TRUE(progress.texts.empty()) << "a sequence the operator chose shows no text";
    }
    {
        // One image: no steps, and no division by zero.
        RecordingProgress progress;
        ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("tga"), 9, 9, 3));
        EXPECT_TRUE(progress.positions.empty());
        EXPECT_EQ(progress.ends, 1);
    }
    {
        // A failed load ends its progress too.
        RecordingProgress progress;
        orvia::PromptCollector prompts;
        EXPECT_FALSE(m_flipbook->LoadSequence(prefix, QStringLiteral("tga"), 10, 13, 3));
        EXPECT_EQ(progress.positions, (std::vector<int32_t>{0, 3}));
        EXPECT_EQ(progress.ends, 1);
    }
    ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("tga"), 8, 11, 3));
    const auto bytes = orvia::test::StoreWith([&](CArchive& ar) { m_flipbook->Serialize(ar); });
    {
        RecordingProgress progress;
        auto* loaded = new CFlipbookPrimitive();
        CNode* node = new CNode(loaded, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(node, nullptr, 2, true), 2);
        orvia::test::LoadWith(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
        EXPECT_EQ(loaded->GetImageCount(), 4);
        EXPECT_EQ(progress.positions, (std::vector<int32_t>{2, 5, 7, 10}));
        EXPECT_EQ(progress.ends, 1);
        EXPECT_EQ(progress.texts, (std::vector<std::string>{"Reading embedded flipbook from message..."}));
    }
    m_flipbook->SetEmbedImageData(false);
    {
        RecordingProgress progress;
        ASSERT_TRUE(m_flipbook->ReloadFromDisk());
        EXPECT_EQ(progress.positions, (std::vector<int32_t>{2, 5, 7, 10}));
        EXPECT_EQ(progress.ends, 1);
        EXPECT_EQ(progress.texts, (std::vector<std::string>{"Loading flipbook from disk..."}));
    }
}

TEST_F(FlipbookOnScene, TheScenesTimelineEndsAFlipbookNoLaterThanItsOwnEnd)
{
    FillWith(4);
    ASSERT_TRUE(m_node->GetTransformation()->Resize(100.0f, false, true));
    EXPECT_FALSE(m_flipbook->IsFinished(50));
    auto* timeline = new CNode(new CPrimitive(false), &m_scene, true);
    ASSERT_EQ(m_scene.AddLink(timeline, nullptr, 2, true), 2);
    ASSERT_TRUE(timeline->GetTransformation()->Resize(20.0f, false, true));
    ASSERT_TRUE(m_scene.AddTimelineNode(timeline));
    const int32_t end = timeline->GetEndFrame();
    ASSERT_LT(end, m_node->GetEndFrame());
    EXPECT_FALSE(m_flipbook->IsFinished(end));
    EXPECT_TRUE(m_flipbook->IsFinished(end + 1));
}

TEST_F(FlipbookOnScene, ImagesFoundInAnotherFolderAreUploadedAgainFromThere)
{
    FillWith(3);
    const QString folder = m_flipbook->GetFlipbookPath();
    m_output.lendsViewContext = true;
    m_flipbook->Refresh();
    EXPECT_EQ(m_output.viewContextBorrows, 0) << "the images are where the path says";
    // The message names another folder: the images stay with their first one.
    m_flipbook->SetInternalProperty(QStringLiteral("_Flipbook Path"),
                                    orvia::Variant::FromString(QStringLiteral("/elsewhere/")), 0);
    m_flipbook->Refresh();
    EXPECT_EQ(m_output.viewContextBorrows, 1);
    EXPECT_EQ(m_output.viewContextReleases, 1);
    for (int32_t key = 0; key < 3; ++key)
        EXPECT_EQ(QString::fromStdString(m_flipbook->ImageByKey(key)->m_strPathA).left(folder.size()), folder) << key;
}

} // namespace
