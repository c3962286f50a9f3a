// Each image-effect kind drawn for real on llvmpipe through the scene's
// render pass: a 2D image read from a picture file, its effect keyed over
// the image's node by ApplyKeys and prepared on the first draw, shown at
// progress 0.5 on a 64 x 36 surface and compared with its reference picture
// (tests/data/effects/image_<kind>.png; ORVIA_UPDATE_REFERENCES=1 writes
// them anew). Besides the picture, where the image's pixels lie is checked
// for the kinds that move it as a whole.

#include "effects/image/ImageEffect.h"
#include "effects/image/ImageEffectProgress.h"
#include "effects/image/BulgeEffect.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/CrumbleParams.h"
#include "effects/ports/EffectRandomSeed.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "effects/image/RollPageParams.h"
#include "effects/image/SlideParams.h"
#include "effects/image/TurnPageParams.h"
#include "effects/image/VenetianParams.h"
#include "effects/image/WipePageParams.h"
#include "effects/image/ZoomParams.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/LoadProgress.h"
#include "platform/dispatch/HResult.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "render/TextureDroplet.h"
#include "render/TextureManager.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "support/gl/HostGLSurfaceTest.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <functional>
#include <thread>
#include <vector>

namespace {

using orvia::CImageEffect;
using Record = std::vector<uint8_t>;

constexpr int kRenderWidth = 64;
constexpr int kRenderHeight = 36;
constexpr int kRenderTolerance = 6;
constexpr int32_t kMiddleFrame = 15; // of an effect over frames 0 to 30

// A 32 x 16 picture: opaque, red on its left half and blue on its right.
orvia::Image MakePicture()
{
    orvia::Image image(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.SetPixelRGBA(x, y, x < 16 ? 0xE02020FFu : 0x2040E0FFu);
    return image;
}

class ImageEffectRender : public orvia::test::HostGLSurfaceTest<>
{
protected:
    ImageEffectRender() : HostGLSurfaceTest(kRenderWidth, kRenderHeight) {}
    void TearDown() override
    {
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        HostGLSurfaceTest::TearDown();
    }

    // The image drawn with an effect of `kind` set up by `configure`; the
    // opaque pixels' columns in the middle row come back.
    std::vector<int> DrawKind(int32_t kind, const std::function<void(CImageEffect&)>& configure,
                              const std::function<void(CImageEffect&)>& afterKeys = {},
                              int32_t frame = kMiddleFrame,
                              const std::function<void(CImageEffect&)>& afterDraw = {})
    {
        std::string error;
        const std::string file = m_dir.file("picture.png");
        EXPECT_TRUE(orvia::WritePng(file, MakePicture(), &error)) << error;
        CGL* gl = GL(ContextTypeCurrent);
        gl->Viewport(0, 0, kRenderWidth, kRenderHeight);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(45.0, static_cast<double>(kRenderWidth) / kRenderHeight, 0.1, 100.0);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Translatef(0.0f, 0.0f, -2.0f);
        gl->Disable(GL_LIGHTING, nullptr);
        gl->Enable(GL_BLEND, nullptr);
        gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        CSceneGraph scene(false);
        orvia::test::FakeSceneOutput output;
        scene.SetDefaultFrameBuffer(&output);
        auto* image = new C2DObjectPrimitive();
        image->SetPixelAspect(1.0);
        image->SetKeepSize(false);
        auto* node = new CNode(image, &scene, true);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        QString path = QString::fromStdString(file);
        EXPECT_EQ(image->LoadImageFile(path, 0), orvia::S_OK);
        image->SetImageEffect(CImageEffect::CreateEffect(kind));
        auto* effect = dynamic_cast<CImageEffect*>(image->GetImageEffect());
        EXPECT_NE(effect, nullptr);
        if (!effect)
            return {};
        configure(*effect);
        EXPECT_TRUE(effect->ApplyKeys());
        if (afterKeys)
            afterKeys(*effect);
        image->Enable(0);
        node->GetActiveTransformation()->SetCurrentFrame(frame);
        scene.Render(-1, frame, 0, 0, false);
        gl->Finish();
        EXPECT_FALSE(effect->IsDirty()) << "the first draw prepares the fields";
        const auto fields = static_cast<size_t>(2 * (node->GetEndFrame() - node->GetStartFrame() + 1));
        EXPECT_EQ(effect->GetPreparedCount(), fields) << "one list per field of the node's frames";

        std::vector<uint8_t> pixels(static_cast<size_t>(kRenderWidth) * kRenderHeight * 4);
        glReadPixels(0, 0, kRenderWidth, kRenderHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<int> lit;
        for (int x = 0; x < kRenderWidth; ++x) {
            const uint8_t* p = pixels.data() + (static_cast<size_t>(kRenderHeight / 2) * kRenderWidth + x) * 4;
            if (p[0] + p[2] > 200)
                lit.push_back(x);
        }
        if (afterDraw)
            afterDraw(*effect);
        scene.SetDefaultFrameBuffer(nullptr);
        return lit;
    }

    orvia::test::TempDir m_dir;
};

TEST_F(ImageEffectRender, EachKindAtProgressHalf)
{
    struct Case
    {
        const char* reference;
        int32_t kind;
        std::function<void(CImageEffect&)> configure;
    };
    const Case cases[] = {
        {"effects/image_slide", 11,
         [](CImageEffect& e) { static_cast<orvia::CSlideParams&>(e.Params()).m_nDirection = 0; }},
        {"effects/image_zoom", 9, [](CImageEffect& e) { static_cast<orvia::CZoomParams&>(e.Params()).m_nAnchor = 0; }},
        {"effects/image_venetian", 8,
         [](CImageEffect& e) { static_cast<orvia::CVenetianParams&>(e.Params()).m_nFolds = 4; }},
        {"effects/image_page_roll", 6, [](CImageEffect&) {}},
        {"effects/image_page_turn", 7, [](CImageEffect&) {}},
        {"effects/image_page_wipe", 13, [](CImageEffect&) {}},
        {"effects/image_static", 1, [](CImageEffect&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        DrawKind(c.kind, c.configure);
        orvia::test::ExpectSurfaceMatchesReference(c.reference, kRenderTolerance);
    }
}

// A Page Wipe whose stored length outlasts its node (read from a record,
// never keyed again) prepares its fields from the records that exist.
TEST_F(ImageEffectRender, APageWipeLongerThanItsNodeStaysWithinItsRecords)
{
    const std::vector<int> lit = DrawKind(13, [](CImageEffect&) {}, [](CImageEffect& e) {
        e.Params().m_nEndFrame = 100;
        e.Reset();
    });
    EXPECT_FALSE(lit.empty()) << "the picture is still drawn";
}

// The status bar's progress while the fields are prepared.
class RecordedProgress : public orvia::ILoadProgress
{
public:
    void BeginLoad(const QString& text) override { texts.push_back(text); }
    void SendProgress(int32_t position) override { positions.push_back(position); }
    void EndProgress() override { ++ends; }
    std::vector<QString> texts;
    std::vector<int32_t> positions;
    int ends = 0;
};

// The first draw on the user-interface thread prepares the fields with the
// status bar showing "Preparing Image Effect" and its position running to
// the end of its range; the progress goes when the fields are ready. A
// build on another thread leaves the status bar alone.
TEST_F(ImageEffectRender, PreparingTheFieldsShowsItsProgressOnTheUserInterfaceThreadOnly)
{
    orvia::UiThread::Initialize();
    ASSERT_TRUE(orvia::UiThread::IsUiThread());
    RecordedProgress progress;
    orvia::ScopedService<orvia::ILoadProgress> service{&progress};
    DrawKind(11, [](CImageEffect&) {});
    ASSERT_EQ(progress.texts.size(), 1u);
    EXPECT_TRUE(progress.texts[0].startsWith(QStringLiteral("Preparing Image Effect"))) << progress.texts[0].toStdString();
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.front(), 0);
    EXPECT_EQ(progress.positions.back(), orvia::CImageEffectProgress::kRange);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(orvia::CImageEffectProgress::StatusText(QStringLiteral("Logo")),
              QStringLiteral("Preparing Image Effect for Logo"));

    RecordedProgress other;
    orvia::ScopedService<orvia::ILoadProgress> otherService{&other};
    std::thread([] { orvia::CImageEffectProgress elsewhere(60, QStringLiteral("Logo")); elsewhere.Step(30); }).join();
    EXPECT_TRUE(other.texts.empty());
    EXPECT_TRUE(other.positions.empty());
    EXPECT_EQ(other.ends, 0);
}

// The border state of an image's pool entry while the status bar shows the
// fields being prepared.
class BorderWhilePreparing : public orvia::ILoadProgress
{
public:
    void BeginLoad(const QString&) override
    {
        TextureDroplet* entry = image ? image->FindPoolEntry() : nullptr;
        during.push_back(entry ? (entry->nFlags & orvia::kTexAlphaBorder) != 0 : -1);
    }
    void SendProgress(int32_t) override {}
    void EndProgress() override {}
    C2DObjectPrimitive* image = nullptr;
    std::vector<int> during;
};

// A Globe toggles its picture's texture border in the pool before its
// first field and back after its last: the entry's border state is flipped
// while the fields are prepared, and as before once the draw is done. A
// build that stops without image information toggles nothing.
TEST_F(ImageEffectRender, AGlobeTogglesItsPictureBorderWhileItsFieldsArePrepared)
{
    orvia::UiThread::Initialize();
    ASSERT_TRUE(orvia::UiThread::IsUiThread());
    BorderWhilePreparing progress;
    orvia::ScopedService<orvia::ILoadProgress> service{&progress};
    int before = -1;
    int after = -1;
    auto borderOf = [](C2DObjectPrimitive* image) {
        TextureDroplet* entry = image->FindPoolEntry();
        return entry ? static_cast<int>((entry->nFlags & orvia::kTexAlphaBorder) != 0) : -1;
    };
    DrawKind(14, [&](CImageEffect& e) {
        progress.image = dynamic_cast<C2DObjectPrimitive*>(e.GetOwner());
        ASSERT_NE(progress.image, nullptr);
        before = borderOf(progress.image);
    }, {}, kMiddleFrame, [&](CImageEffect& e) {
        auto* image = dynamic_cast<C2DObjectPrimitive*>(e.GetOwner());
        after = borderOf(image);
        // Taken out of its node the image gives the effect no image
        // information: the build stops before its first field.
        CNode* node = image->GetOwnerNode();
        image->SetOwnerNode(nullptr);
        EXPECT_FALSE(e.Build());
        image->SetOwnerNode(node);
        EXPECT_EQ(borderOf(image), after);
    });
    ASSERT_NE(before, -1) << "the picture is in the pool";
    ASSERT_EQ(progress.during.size(), 1u);
    EXPECT_EQ(progress.during[0], 1 - before) << "toggled before the first field";
    EXPECT_EQ(after, before) << "toggled back after the last field";

    EXPECT_EQ(progress.during.size(), 1u);
}

// The random layouts of the kinds that break the picture up, fixed for
// the reference pictures.
class FixedLayoutSeed : public orvia::IEffectRandomSeed
{
public:
    uint32_t NextSeed() override { return 20261229u; }
};

TEST_F(ImageEffectRender, EachBreakUpAndWaveKindAtProgressHalf)
{
    FixedLayoutSeed seed;
    orvia::ScopedService<orvia::IEffectRandomSeed> service{&seed};
    struct Case
    {
        const char* reference;
        int32_t kind;
        std::function<void(CImageEffect&)> configure;
    };
    const Case cases[] = {
        {"effects/image_explosion", 2, [](CImageEffect&) {}},
        {"effects/image_leaf", 3, [](CImageEffect&) {}},
        {"effects/image_matrix", 4, [](CImageEffect&) {}},
        {"effects/image_ripple", 5, [](CImageEffect&) {}},
        {"effects/image_focus", 10,
         [](CImageEffect& e) { e.Params().m_bFade = false; }},
        {"effects/image_curtain", 12, [](CImageEffect&) {}},
        {"effects/image_globe", 14, [](CImageEffect&) {}},
        {"effects/image_crumble", 15,
         [](CImageEffect& e) {
             auto& params = static_cast<orvia::CCrumbleParams&>(e.Params());
             params.m_bProgressive = 1;
             params.m_nRows = 8;
             params.m_nColumns = 8;
         }},
        {"effects/image_flipboard", 16, [](CImageEffect&) {}},
        {"effects/image_assemble", 17, [](CImageEffect&) {}},
        {"effects/image_detonate", 18, [](CImageEffect&) {}},
        {"effects/image_flag", 19, [](CImageEffect&) {}},
        {"effects/image_bulge", 21, [](CImageEffect&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        DrawKind(c.kind, c.configure);
        orvia::test::ExpectSurfaceMatchesReference(c.reference, kRenderTolerance);
    }
}

// Where the progress is 0 (the end of the kinds that run it down from 100,
// the start of the others) every kind but Assemble, which builds the
// picture out of its pieces by then, draws the picture whole and in place:
// the same opaque pixels as the picture at rest.
TEST_F(ImageEffectRender, EveryKindAtProgressZeroDrawsTheWholePicture)
{
    FixedLayoutSeed seed;
    orvia::ScopedService<orvia::IEffectRandomSeed> service{&seed};
    // A slide at its rest is the plain picture.
    const std::vector<int> plain = DrawKind(11, [](CImageEffect&) {}, {}, 30);
    ASSERT_FALSE(plain.empty());
    for (const int32_t kind : {2, 3, 4, 5, 10, 12, 14, 15, 16, 18, 19, 21}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CImageEffect> probe = CImageEffect::CreateEffect(kind);
        ASSERT_NE(probe, nullptr);
        const int32_t frame = probe->InvertsPercent() ? 30 : 0;
        const std::vector<int> lit = DrawKind(kind, [](CImageEffect& e) { e.Params().m_bFade = false; }, {}, frame);
        if (kind == 14) {
            // The globe wraps the picture round a sphere: its centre faces
            // the viewer within the picture's columns.
            ASSERT_FALSE(lit.empty());
            EXPECT_GE(lit.front(), plain.front());
            EXPECT_LE(lit.back(), plain.back());
            continue;
        }
        // The Bulge's mesh leaves the last 0.05 of the width undrawn.
        const int rightStrip = kind == 21 ? 3 : 1;
        ASSERT_FALSE(lit.empty());
        EXPECT_NEAR(lit.front(), plain.front(), 1);
        EXPECT_NEAR(lit.back(), plain.back(), rightStrip);
        EXPECT_NEAR(static_cast<int>(lit.size()), static_cast<int>(plain.size()), rightStrip);
    }
    // Assemble is whole at its end, where its progress is 1.
    const std::vector<int> assembled = DrawKind(17, [](CImageEffect& e) { e.Params().m_bFade = false; }, {}, 30);
    EXPECT_NEAR(static_cast<int>(assembled.size()), static_cast<int>(plain.size()), 1);
}

Record StoredRecord(CImageEffect& effect)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        effect.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void ReadRecord(CImageEffect& effect, const Record& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    effect.Serialize(ar);
}

// A Bulge saved with "Embed Effect Data on Save" plays the fields stored
// with it instead of preparing them: fields whose corners were all moved to
// the origin draw nothing, while the same record with its fields intact
// draws the picture. A stored field of other counts is prepared anew.
TEST_F(ImageEffectRender, ABulgeSavedWithItsFieldsPlaysThemWithoutPreparing)
{
    Record stored;
    size_t plainSize = 0;
    size_t prepared = 0;
    const std::vector<int> built = DrawKind(21, [](CImageEffect& e) {
        static_cast<orvia::CBulgeEffect&>(e).SetStoreFields(true);
        e.Params().m_bFade = false;
    }, {}, 0, [&](CImageEffect& e) {
        stored = StoredRecord(e);
        prepared = e.GetPreparedCount();
        auto& bulge = static_cast<orvia::CBulgeEffect&>(e);
        bulge.SetStoreFields(false);
        plainSize = StoredRecord(e).size();
        bulge.SetStoreFields(true);
    });
    ASSERT_FALSE(built.empty());
    // After the store flag: version, rows, columns, count, then five floats
    // a corner (s, t, x, y, z), four corners a cell.
    ASSERT_GT(stored.size(), plainSize + 16);
    int32_t words[4] = {0, 0, 0, 0};
    std::memcpy(words, stored.data() + plainSize, 16);
    EXPECT_EQ(words[0], 1) << "version";
    EXPECT_EQ(static_cast<size_t>(words[3]), prepared) << "every field of the node's frames";
    const size_t corners = static_cast<size_t>(4 * (words[1] - 1) * (words[2] - 1) * words[3]);
    const size_t first = plainSize + 16;
    ASSERT_EQ(stored.size(), first + corners * 20);
    Record flattened = stored;
    for (size_t corner = 0; corner < corners; ++corner)
        std::memset(flattened.data() + first + corner * 20 + 8, 0, 12);

    const std::vector<int> fromFlattened =
        DrawKind(21, [](CImageEffect&) {}, [&](CImageEffect& e) { ReadRecord(e, flattened); }, 0);
    EXPECT_TRUE(fromFlattened.empty()) << "the stored fields were drawn as they were read";
    const std::vector<int> fromStored =
        DrawKind(21, [](CImageEffect&) {}, [&](CImageEffect& e) { ReadRecord(e, stored); }, 0);
    EXPECT_EQ(fromStored, built);

    // Fields of another mesh (rows 3, columns 3) are not this picture's:
    // the effect prepares its own.
    Record other(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(plainSize));
    const int32_t small[4] = {1, 3, 3, words[3]};
    other.insert(other.end(), reinterpret_cast<const uint8_t*>(small), reinterpret_cast<const uint8_t*>(small) + 16);
    other.insert(other.end(), static_cast<size_t>(words[3]) * 4 * 4 * 20, 0);
    const std::vector<int> fromOther =
        DrawKind(21, [](CImageEffect&) {}, [&](CImageEffect& e) { ReadRecord(e, other); }, 0);
    EXPECT_EQ(fromOther, built);
}

// A Flipboard whose backs show another image of the scene takes that
// image's picture at its build: with every tile turned over (all at once,
// at the end of the effect) the backs show the other image's colour.
TEST_F(ImageEffectRender, AFlipboardTurnedOverShowsTheObjectOnItsBacks)
{
    std::string error;
    const std::string greenFile = m_dir.file("green.png");
    orvia::Image green(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            green.SetPixelRGBA(x, y, 0x20E020FFu);
    ASSERT_TRUE(orvia::WritePng(greenFile, green, &error)) << error;
    CSceneGraph* scene = nullptr;
    C2DObjectPrimitive* source = nullptr;
    int greenColumns = 0;
    DrawKind(16, [&](CImageEffect& e) {
        auto& params = static_cast<orvia::CFlipboardParams&>(e.Params());
        params.m_nFlipFrom = orvia::CFlipboardParams::kFlipAllAtOnce;
        params.m_nBackImage = orvia::CFlipboardParams::kBackObject;
        params.m_bBackFromObject = 1;
        params.m_strBackSource = QStringLiteral("Back");
        params.m_bFade = false;
        scene = e.GetOwner()->GetSceneGraph();
        source = new C2DObjectPrimitive();
        auto* node = new CNode(source, scene, true);
        node->SetName(QStringLiteral("Back"));
        EXPECT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        QString path = QString::fromStdString(greenFile);
        EXPECT_EQ(source->LoadImageFile(path, 0), orvia::S_OK);
        source->Enable(0);
        // Hidden behind the image: only the backs may show it.
        source->SetVisibleFlag(false);
    }, {}, 0, [&](CImageEffect& e) {
        (void)e;
        std::vector<uint8_t> pixels(static_cast<size_t>(kRenderWidth) * kRenderHeight * 4);
        glReadPixels(0, 0, kRenderWidth, kRenderHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (int x = 0; x < kRenderWidth; ++x) {
            const uint8_t* p = pixels.data() + (static_cast<size_t>(kRenderHeight / 2) * kRenderWidth + x) * 4;
            if (p[1] > 150 && p[0] < 100 && p[2] < 100)
                ++greenColumns;
        }
    });
    EXPECT_GT(greenColumns, 10) << "the turned tiles show the other image";
}

} // namespace
