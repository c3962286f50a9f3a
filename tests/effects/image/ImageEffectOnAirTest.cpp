// Image effects on air: a 2D image whose stored record names an effect of
// each kind that slides, zooms, folds, rolls, turns or wipes the picture
// (and Static) is read back through the images' maker, keyed over its node
// and played by the virtual output's play thread; another program's view of
// the shared frames finds the effect changing the picture half way through
// it (Static draws nothing in its place), and the picture whole where the
// effect's progress is 0.

#include "effects/image/ImageEffect.h"
#include "effects/image/ImageEffectMaker.h"
#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/UninstrumentedLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace {

using orvia::CFrameBufferVirtual;
using orvia::CSharedFrameReader;
using OnAirFrames = std::vector<std::vector<uint8_t>>;

constexpr int32_t kOnAirStandard = 3; // 1280 x 720, progressive
constexpr int32_t kOnAirLastFrame = 39;          // the node's frames 0 to 39
constexpr int32_t kOnAirEffectEnd = 30;          // a new effect spans frames 0 to 30
constexpr int32_t kOnAirMiddleFrame = 15;
constexpr int kOnAirPictureWidth = 480;
constexpr int kOnAirPictureHeight = 240;
// Frames showing the same picture differ in fewer pixels than this (the
// picture's edge columns, where the effect's quads and the image's own
// draw sample differently); a changed picture in more than the other.
constexpr size_t kOnAirEdgeLimit = 1000;
constexpr size_t kOnAirChangedLimit = 5000;

class OnAirSilentEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// The pixels of the first `bytes` of two frames that differ in a channel by
// more than 24: the loop reads whole frames, so it is left out of the
// sanitizers' instrumentation.
ORVIA_UNINSTRUMENTED_LOOP size_t OnAirDifferingBytes(const uint8_t* a, const uint8_t* b, size_t bytes)
{
    size_t differing = 0;
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        int most = 0;
        for (size_t c = 0; c < 4; ++c)
            most = std::max(most, std::abs(int{a[i + c]} - int{b[i + c]}));
        differing += most > 24 ? 1 : 0;
    }
    return differing;
}

size_t OnAirDifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    return OnAirDifferingBytes(a.data(), b.data(), std::min(a.size(), b.size()));
}

// The stored record of an image showing `file` with an effect of `kind`
// (-1: none), made in a scene of `output`.
std::vector<uint8_t> OnAirStoredImage(CFrameBufferVirtual& output, const QString& file, int32_t kind)
{
    CSceneGraph scene(false);
    scene.SetDefaultFrameBuffer(&output);
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    image->SetPixelAspect(1.0);
    image->SetKeepSize(false);
    QString path = file;
    EXPECT_EQ(image->LoadImageFile(path, 0), orvia::S_OK);
    if (kind >= 0)
        image->SetImageEffect(orvia::CImageEffect::CreateEffect(kind));
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        image->Serialize(ar);
    }
    node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
    const std::span<const uint8_t> bytes = memory.GetData();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The frames of a play of an image of `file` with an effect of `kind`,
// stored and read back; the kind read comes back in `readKind`.
OnAirFrames OnAirPlayStored(const QString& file, int32_t kind, int32_t* readKind)
{
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 48);
    OnAirSilentEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, kOnAirStandard);
    const int32_t number = static_cast<int32_t>(getpid() % 1000000);
    output.SetNumber(number);
    output.SetFrameRate(120.0);
    const std::vector<uint8_t> record = OnAirStoredImage(output, file, kind);

    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    {
        CMemFile memory(record);
        CArchive ar(&memory, CArchive::load);
        image->Serialize(ar);
    }
    // The message runs as long as its keys: the image holds still over them.
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, kOnAirLastFrame, 1.0, 0, 0, nullptr, true));
    EXPECT_TRUE(node->SetEndFrame(kOnAirLastFrame, false, false));
    auto* effect = dynamic_cast<orvia::CImageEffect*>(image->GetImageEffect());
    *readKind = effect ? effect->GetKind() : -1;
    if (effect) {
        EXPECT_TRUE(effect->ApplyKeys());
    }
    image->Enable(0);
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    // Taken to air as a take is (the output has no cut effect: it cuts).
    EXPECT_GE(onAir.AddScene(item, orvia::CSceneManager::kAddWithEffectInThenOnAir, false), 0);
    EXPECT_TRUE(onAir.StartOutput());
    EXPECT_TRUE(onAir.FinishPlay(60000));

    // A frame that shows what the one before it showed is not published
    // again: each frame of the play is the last one published by then.
    OnAirFrames frames(static_cast<size_t>(kOnAirLastFrame + 1));
    CSharedFrameReader reader;
    EXPECT_TRUE(reader.Open(number)) << reader.LastError().toStdString();
    std::vector<uint8_t> pixels;
    int32_t frame = -1;
    while (reader.ReadNext(&pixels, &frame) == CSharedFrameReader::Result::Frame)
        if (frame >= 0 && frame <= kOnAirLastFrame)
            frames[static_cast<size_t>(frame)] = pixels;
    EXPECT_FALSE(frames.front().empty()) << "the first frame is published";
    for (size_t at = 1; at < frames.size(); ++at)
        if (frames[at].empty())
            frames[at] = frames[at - 1];
    node->Release();
    return frames;
}

TEST(ImageEffectOnAir, EachKindReadFromItsRecordPlaysOnTheOutput)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::TempDir dir;
    orvia::Image picture(kOnAirPictureWidth, kOnAirPictureHeight);
    for (int y = 0; y < kOnAirPictureHeight; ++y)
        for (int x = 0; x < kOnAirPictureWidth; ++x)
            picture.SetPixelRGBA(x, y, x < kOnAirPictureWidth / 2 ? 0xE02020FFu : 0x2040E0FFu);
    std::string error;
    const std::string path = dir.file("picture.png");
    ASSERT_TRUE(orvia::WritePng(path, picture, &error)) << error;
    const QString file = QString::fromStdString(path);
    orvia::CImageEffectMaker maker;
    orvia::ScopedService<orvia::IImageEffectMaker> makerService{&maker};

    int32_t readKind = 0;
    const OnAirFrames plain = OnAirPlayStored(file, -1, &readKind);
    EXPECT_EQ(readKind, -1);
    const std::vector<uint8_t> nothing(plain[kOnAirMiddleFrame].size(), 0);
    ASSERT_GT(OnAirDifferingPixels(plain[kOnAirMiddleFrame], nothing), kOnAirChangedLimit)
        << "the picture shows on air";

    // Static, Page Roll, Page Turn, Venetian, Zoom, Slide, Page Wipe.
    for (const int32_t kind : {1, 6, 7, 8, 9, 11, 13}) {
        SCOPED_TRACE(orvia::CImageEffect::GetKindName(kind).toStdString());
        const OnAirFrames frames = OnAirPlayStored(file, kind, &readKind);
        EXPECT_EQ(readKind, kind) << "the images' maker made the stored kind";
        EXPECT_GT(OnAirDifferingPixels(frames[kOnAirMiddleFrame], plain[kOnAirMiddleFrame]), kOnAirChangedLimit)
            << "half way through, the effect changes the picture";
        if (kind == 1) {
            EXPECT_LT(OnAirDifferingPixels(frames[kOnAirMiddleFrame], nothing), kOnAirEdgeLimit)
                << "Static draws nothing in the picture's place";
            continue;
        }
        // Progress 0 lies at the effect's end for the kinds that run it
        // down, at its start for the others: there the picture is whole.
        const size_t atStart = OnAirDifferingPixels(frames[0], plain[0]);
        const size_t atEnd = OnAirDifferingPixels(frames[kOnAirEffectEnd], plain[kOnAirEffectEnd]);
        EXPECT_LT(std::min(atStart, atEnd), kOnAirEdgeLimit);
    }
}

} // namespace
