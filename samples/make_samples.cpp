// Writes the sample messages of the repository (samples/messages/) through
// the program's own editor and save path, so that they are real message
// files of the current version, made for 1080i/59.94:
//
//   00000001.orv  a lower third: a name and a title line of two sizes on a
//                 plate (samples/images/orvia-plate.png)
//   00000002.orv  a crawl whose window spans a 16:9 output from its left
//                 edge to 90 % of its width, five canvas pixels a frame
//   00000003.orv  a picture (samples/images/orvia-badge.png) beside a text window
//   00000004.orv  a clock of the time of day ("hh:mm:ss") at the top right
//                 that fades in and stays on air for 400 frames
//
//   make_samples <message folder> <picture folder>
//
// With --heavy it writes instead the heavy messages the first-read benchmark
// reads (bench/heavy_onair.cpp), which need files outside the repository:
//
//   00000010.orv  a 3D text template with a glow in the middle
//   00000011.orv  a movie object of <clip> (its node as long as the clip)
//   00000012.orv  objects carrying every object effect: a picture with a
//                 colour shift and a glow, a text window with its edge and
//                 border, a group with the other kinds (77 particles among them)
//
//   make_samples --heavy <message folder> <picture folder> <clip>
//
// Each element is placed the way the canvas view places a new object: the
// canvas view turns a point of the 720 x 486 canvas into the scene point its
// camera shows there, two units in front of the camera, and keys the new
// node there. The pictures are written first (small generated images) when
// they do not exist; a message keeps a picture's file name only.

#include "app/PrimitiveKinds.h"
#include "effects/ObjectEffectFactory.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/textfx/TextEffectMaker.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MoviePrimitive.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/ports/TextEffect.h"
#include "templates3d/template/Template3D.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/message/MessageEntry.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "gl/VideoStandards.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/clocks/ClockTimer.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/OutputTextWindowHost.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/Window2D.h"
#include "views/CanvasOutputs.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// The canvas the samples are laid out on: 720 x 486 pixels of a 4:3 picture.
const CS kCanvas(720, 486, 9, 10, 0, 0, 29.97f);
// The crawl's speed in canvas pixels a frame: 9 pixels a frame, about 270
// pixels a second, of a 1920 x 1080 output, where a text window's canvas
// pixel is 1.8 output pixels across (its 960-pixel window ends at 90 % of
// the output's width, where the text comes in).
constexpr double kCrawlPixelsPerFrame = 5.0;
// The frames of its move the crawl's text has made at its first frame: its
// head is then inside a 4:3 picture too (120 canvas pixels past the right
// edge of a 16:9 one).
constexpr double kCrawlEntering = 36.0;
// A 16:9 output shows the canvas's height and a third more of its width:
// the crawl spans it, from 120 canvas pixels left of the canvas to 120 right.
constexpr int32_t kOutputOverhang = 120;
// The clock's play: as long as the crawl's, so that a reader counts as many
// of its frames.
constexpr int32_t kClockFrames = 400;
// Its fade in, half a second.
constexpr int32_t kClockFadeFrames = 15;

// An image of `width` x `height` filled by `colour(x, y)` (0xRRGGBBAA).
bool WriteImage(const std::string& path, int32_t width, int32_t height,
                const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    orvia::Image image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.SetPixelRGBA(x, y, colour(x, y));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return orvia::WritePng(path, image);
}

// A 96 x 64 badge: a white frame around an orange field with a dark stripe.
bool WriteBadge(const std::string& path)
{
    return WriteImage(path, 96, 64, [](int32_t x, int32_t y) -> uint32_t {
        if (x < 4 || x >= 92 || y < 4 || y >= 60)
            return 0xFFFFFFFF;
        return y >= 28 && y < 36 ? 0x202040FF : 0xF08020FF;
    });
}

// The lower third's plate: a 600 x 124 navy band, slightly see-through, with
// an orange bar down its left side.
bool WritePlate(const std::string& path)
{
    return WriteImage(path, 600, 124, [](int32_t x, int32_t) -> uint32_t {
        return x < 12 ? 0xF08020FF : 0x14285AE0;
    });
}

// A text window of `kind` at least `width` x `height` canvas pixels holding
// `text` in Arial of `size` pixels (bold when `bold`), laid out as the editor
// lays out typed text; a text window (not a crawl) grows to hold its text.
CWindow2D* TextWindow(int32_t kind, int32_t width, int32_t height, const QString& text, int32_t size, bool bold)
{
    auto* window = new CWindow2D(kind);
    window->SetSize(width, height);
    window->SetWindowRect({0, 0, width, height});
    window->LegacyWindow().Resize({0, 0, width, height});
    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    font.lfHeight = size;
    font.lfWeight = bold ? 700 : 400;
    window->LegacyWindow().DLObject().SetFont(font);
    window->LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window->CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    CWindow2D::Rect32 extent{};
    window->GetTextExtents(-2, &extent);
    if (kind == CWindow2D::kText && (extent.right > width || extent.bottom > height)) {
        width = std::max(width, extent.right);
        height = std::max(height, extent.bottom);
        window->SetSize(width, height);
        window->SetWindowRect({0, 0, width, height});
        window->LegacyWindow().Resize({0, 0, width, height});
        data.Layout();
    }
    return window;
}

class SampleWriter
{
public:
    SampleWriter(QString folder, std::string pictures) : m_folder(std::move(folder)), m_pictures(std::move(pictures))
    {
        m_document.OnNewDocument();
        m_document.GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document.GetFrameBufferMgr(), kCanvas);
        m_view = std::make_unique<CMfcglView>(&m_document);
        m_viewReady = m_view->OnCreate();
        m_outputs->Bind(m_view.get());
        m_view->AttachFrameBuffer(CanvasBuffer());
    }
    ~SampleWriter()
    {
        m_outputs->Unbind();
        m_view->DetachDocument();
        m_view.reset();
        m_outputs.reset();
        m_document.OnCloseDocument();
        m_document.GetFrameBufferMgr()->DeleteAll();
    }

    bool Ready() const { return m_viewReady && CanvasBuffer(); }

    // A new message on the canvas: its scene, with the camera of a new canvas.
    CSceneGraph& NewMessage()
    {
        orvia::CFrameBuffer& canvas = *CanvasBuffer();
        canvas.GetCanvasSceneManager()->DeleteItems(false, nullptr);
        canvas.AddSceneToPlayMap(true, 0, true);
        return *canvas.GetScene();
    }

    // Adds `primitive` with its anchor at canvas point (x, y) (pixels from
    // the top left), placed as the canvas view places a new object.
    CNode* Place(CSceneGraph& scene, CPrimitive* primitive, const QString& name, double x, double y)
    {
        if (!m_view->ScreenToInsertPoint(x, y)) {
            std::fprintf(stderr, "make_samples: no insert point for %s\n", name.toUtf8().constData());
            delete primitive;
            return nullptr;
        }
        const std::array<double, 3>& at = m_view->GetInsertPoint();
        CNode* node = m_view->CreateNode(primitive, name, at[0], at[1], 1.0, 1.0, false, 0, -1);
        if (!node)
            return nullptr;
        node->AddRef();
        const bool linked = scene.AddLink(node, nullptr, -1, true) >= 0;
        node->Release(); // the scene holds the node now, or nothing does
        return linked ? node : nullptr;
    }

    // A text window's anchor is its lower left corner: placed by its top left.
    CNode* PlaceWindow(CSceneGraph& scene, CWindow2D* window, const QString& name, double left, double top)
    {
        return Place(scene, window, name, left, top + window->GetHeight());
    }

    // A picture is placed by its centre: placed by its top left.
    CNode* PlacePicture(CSceneGraph& scene, const std::string& file, const QString& name, double left, double top)
    {
        auto* image = new C2DObjectPrimitive;
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(m_pictures);
        const bool loaded = image->SetImageFileA(file, false);
        std::filesystem::current_path(here);
        if (!loaded) {
            std::fprintf(stderr, "make_samples: the picture %s does not load\n", file.c_str());
            delete image;
            return nullptr;
        }
        int32_t width = 0;
        int32_t height = 0;
        image->GetFirstImageSize(&width, &height);
        return Place(scene, image, name, left + width / 2.0, top + height / 2.0);
    }

    bool Save(CSceneGraph& scene, int32_t number)
    {
        // Made for 1080i/59.94: the output shows it without bars.
        m_document.GetMessageEntry(&scene).canvas = HD1080I_60M;
        const QString path = m_folder + QStringLiteral("/%1.orv").arg(number, 8, 10, QLatin1Char('0'));
        const bool saved = m_document.SaveMessage(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", path.toUtf8().constData());
        return saved;
    }

private:
    orvia::CFrameBuffer* CanvasBuffer() const
    {
        return dynamic_cast<orvia::CFrameBuffer*>(m_document.GetFrameBufferMgr()->GetFrameBuffer(0));
    }

    QString m_folder;
    std::string m_pictures;
    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    orvia::CDocumentStreamSections m_sections;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService{&m_sections};
    CTimelineDoc m_document{std::make_unique<orvia::CFrameBufferMgr>()};
    orvia::ScopedService<CTimelineDoc> m_documentService{&m_document};
    orvia::ScopedService<orvia::ISceneDocument> m_sceneDocumentService{&m_document};
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    std::unique_ptr<CMfcglView> m_view;
    bool m_viewReady = false;
};

bool MakeLowerThird(SampleWriter& writer)
{
    CSceneGraph& scene = writer.NewMessage();
    bool ok = writer.PlacePicture(scene, "orvia-plate.png", QStringLiteral("Plate"), 60.0, 326.0) != nullptr;
    ok = writer.PlaceWindow(scene, TextWindow(CWindow2D::kText, 540, 60, QStringLiteral("Orvia Evening News"), 54, true),
                            QStringLiteral("Name"), 84.0, 330.0) != nullptr && ok;
    ok = writer.PlaceWindow(scene, TextWindow(CWindow2D::kText, 540, 36, QStringLiteral("Live from the studio"), 30, false),
                            QStringLiteral("Title"), 86.0, 396.0) != nullptr && ok;
    return writer.Save(scene, 1) && ok;
}

bool MakeCrawl(SampleWriter& writer)
{
    CSceneGraph& scene = writer.NewMessage();
    const int32_t width = kCanvas.width + 2 * kOutputOverhang;
    CWindow2D* window = TextWindow(CWindow2D::kCrawl, width, 48,
                                   QStringLiteral("Markets close higher   *   Sunny and warm all week   *   "
                                                  "City win the cup"),
                                   40, false);
    CWindow2D::Rect32 extent{};
    window->GetTextExtents(-2, &extent);
    CNode* crawl = writer.PlaceWindow(scene, window, QStringLiteral("Crawl"), -kOutputOverhang, 420.0);
    if (!crawl || extent.right <= 0)
        return false;
    // The crawl's scroll runs from its text entering at the window's right
    // edge (an offset of minus the window's width, less the first frames'
    // steps so that the first frame already shows it coming in) to the text
    // gone past its left edge (the text's width): EffectPct 100 is the
    // text's width.
    const double start = width - kCrawlEntering * kCrawlPixelsPerFrame;
    const double distance = start + extent.right;
    const auto frames = static_cast<int32_t>(std::ceil(distance / kCrawlPixelsPerFrame));
    const bool keyed = crawl->SetEndFrame(frames, false, false) &&
                       crawl->SetKeyFrame(orvia::attr::EffectPct, 0, -100.0 * start / extent.right, 0, 0, nullptr, false) &&
                       crawl->SetKeyFrame(orvia::attr::EffectPct, frames, 100.0, 0, 0, nullptr, false);
    if (!keyed)
        std::fprintf(stderr, "make_samples: the crawl's %d frames are not keyed\n", frames);
    else
        std::printf("make_samples: message 2's crawl crosses the output in %d frames\n", frames);
    return writer.Save(scene, 2) && keyed;
}

bool MakePicture(SampleWriter& writer)
{
    CSceneGraph& scene = writer.NewMessage();
    bool ok = writer.PlacePicture(scene, "orvia-badge.png", QStringLiteral("Badge"), 40.0, 380.0) != nullptr;
    ok = writer.PlaceWindow(scene, TextWindow(CWindow2D::kText, 480, 48, QStringLiteral("With a picture beside the text"),
                                              40, false),
                            QStringLiteral("Caption"), 160.0, 390.0) != nullptr && ok;
    return writer.Save(scene, 3) && ok;
}

// A clock of the time of day at the top right of the 4:3 picture, in
// Arial of 32 pixels, on air for kClockFrames frames: its text changes once
// a second, the frames between show it as it is.
bool MakeClock(SampleWriter& writer)
{
    CSceneGraph& scene = writer.NewMessage();
    auto* clock = new CClockTimer(CWindow2D::kClock);
    constexpr int32_t kWidth = 150;
    constexpr int32_t kHeight = 40;
    clock->SetSize(kWidth, kHeight);
    clock->SetWindowRect({0, 0, kWidth, kHeight});
    clock->LegacyWindow().Resize({0, 0, kWidth, kHeight});
    LOGFONTA font = orvia::engine2d::DefaultLogFont();
    font.lfHeight = 32;
    font.lfWeight = 700;
    clock->LegacyWindow().DLObject().SetFont(font);
    if (clock->SetFormat("hh:mm:ss") != 0) {
        std::fprintf(stderr, "make_samples: the clock refuses its format\n");
        delete clock;
        return false;
    }
    // The digits' glyphs are in the window's cache before the play, as the
    // editor leaves them: the clock's text changes on air.
    clock->LegacyWindow().DLObject().AddWideText(QStringLiteral("0123456789:"));
    CMyDisplayData& data = clock->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            clock->CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
    clock->Show(true);
    CNode* node = writer.PlaceWindow(scene, clock, QStringLiteral("Clock"), 540.0, 30.0);
    // It fades in over its first kClockFadeFrames frames and stays opaque to
    // its last (a message whose keys hold one value throughout is a still).
    const bool keyed = node && node->SetEndFrame(kClockFrames, false, false) &&
                       node->SetKeyFrame(orvia::attr::Transparency, 0, 100.0, 0, 0, nullptr, false) &&
                       node->SetKeyFrame(orvia::attr::Transparency, kClockFadeFrames, 0.0, 0, 0, nullptr, false) &&
                       node->SetKeyFrame(orvia::attr::Transparency, kClockFrames, 0.0, 0, 0, nullptr, false);
    if (!keyed) {
        std::fprintf(stderr, "make_samples: the clock's %d frames are not keyed\n", kClockFrames);
        return false;
    }
    return writer.Save(scene, 4);
}

// The heavy messages' numbers.
constexpr int32_t kGlowTemplateMessage = 10;
constexpr int32_t kMovieMessage = 11;
constexpr int32_t kEveryEffectMessage = 12;
constexpr int32_t kHeavyParticles = 77;
// The object effects by kind: the glow (1) to the soft mask (12).
constexpr int32_t kGlowKind = 1;
constexpr int32_t kColourShiftKind = 9;
constexpr int32_t kEdgeBorderKind = 10;
constexpr int32_t kParticleKind = 2;

orvia::IObjectEffect* AttachEffect(CPrimitive& primitive, int32_t kind)
{
    orvia::IObjectEffect* made = primitive.CreateObjectEffect(kind);
    if (made)
        primitive.InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect>(made), -1);
    else
        std::fprintf(stderr, "make_samples: no object effect of kind %d\n", kind);
    return made;
}

// "Orvia" in a 3D text template in the middle of the picture, with an orange glow.
bool MakeGlowTemplate(SampleWriter& writer)
{
    CSceneGraph& scene = writer.NewMessage();
    auto* headline = new C3DTemplate;
    CNode* node = writer.Place(scene, headline, QStringLiteral("Headline"), 360.0, 243.0);
    if (!node)
        return false;
    headline->ParseRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs96 Orvia}");
    auto* glow = dynamic_cast<CGLGlowShader*>(AttachEffect(*headline, kGlowKind));
    if (!glow || node->GetChildCount() == 0)
        return false;
    glow->SetColour(1.0f, 0.5f, 0.0f);
    glow->SetSoftness(12);
    glow->SetKey(CGLGlowShader::kAllGroups);
    return writer.Save(scene, kGlowTemplateMessage);
}

// The clip as a movie object in the middle of the picture, its node as
// long as the clip plays at the output's rate.
bool MakeMovie(SampleWriter& writer, const QString& clip)
{
    CSceneGraph& scene = writer.NewMessage();
    auto* movie = new orvia::CMoviePrimitive();
    if (!movie->SetMovieFile(clip, false, true, false)) {
        std::fprintf(stderr, "make_samples: the movie %s does not open\n", clip.toUtf8().constData());
        delete movie;
        return false;
    }
    if (!writer.Place(scene, movie, QStringLiteral("Media--") + movie->GetMovieName(), 360.0, 243.0))
        return false;
    movie->RefitTimeline();
    return writer.Save(scene, kMovieMessage);
}

// Every object effect on the objects that take them.
bool MakeEveryEffect(SampleWriter& writer)
{
    CSceneGraph& scene = writer.NewMessage();
    auto* image = new C2DObjectPrimitive;
    auto* window = TextWindow(CWindow2D::kText, 480, 48, QStringLiteral("Every effect"), 40, false);
    auto* group = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Group).release();
    bool ok = writer.Place(scene, image, QStringLiteral("Picture"), 200.0, 200.0) != nullptr;
    ok = writer.PlaceWindow(scene, window, QStringLiteral("Caption"), 160.0, 390.0) != nullptr && ok;
    ok = group && writer.Place(scene, group, QStringLiteral("Group"), 360.0, 300.0) != nullptr && ok;
    if (!ok)
        return false;
    ok = AttachEffect(*image, kColourShiftKind) && AttachEffect(*image, kGlowKind) &&
         AttachEffect(*window, kEdgeBorderKind);
    for (const int32_t kind : {6, 7, 8, 12, kParticleKind, 3, 4, 5})
        ok = AttachEffect(*group, kind) && ok;
    if (auto* particles = dynamic_cast<CParticleSystem*>(group->GetEffectAt(4))) {
        particles->SetCount(kHeavyParticles);
        ok = particles->ResetParticles(false) && ok;
    }
    return writer.Save(scene, kEveryEffectMessage) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The canvas view draws off screen: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("EGL_PLATFORM"))
        qputenv("EGL_PLATFORM", "surfaceless");
    QApplication application(argc, argv);
    const bool heavy = argc == 5 && std::string(argv[1]) == "--heavy";
    if (argc != 3 && !heavy) {
        std::fprintf(stderr, "usage: make_samples <message folder> <picture folder>\n"
                             "       make_samples --heavy <message folder> <picture folder> <clip>\n");
        return 2;
    }
    const int first = heavy ? 2 : 1;
    const QString folder = QString::fromLocal8Bit(argv[first]);
    const std::string pictures = std::filesystem::absolute(argv[first + 1]).string();
    QDir().mkpath(folder);
    const std::string badge = pictures + "/orvia-badge.png";
    const std::string plate = pictures + "/orvia-plate.png";
    if ((!std::filesystem::exists(badge) && !WriteBadge(badge)) || (!std::filesystem::exists(plate) && !WritePlate(plate))) {
        std::fprintf(stderr, "make_samples: cannot write the pictures in %s\n", pictures.c_str());
        return 1;
    }
    if (!orvia::EglContext::Root()) {
        std::fprintf(stderr, "make_samples: OpenGL cannot start: %s\n", orvia::EglContext::RootError().c_str());
        return 1;
    }
    CDualGL::Register();
    orvia::RegisterPrimitiveKinds();
    // In the heavy messages every primitive made gets its object effects,
    // as in the program; the samples are written as they always were.
    CObjectEffectFactory objectEffects;
    CTextEffectMaker textEffects;
    orvia::ScopedService<orvia::IObjectEffectFactory> objectEffectsService(heavy ? &objectEffects : nullptr);
    orvia::ScopedService<orvia::ITextEffectMaker> textEffectsService(heavy ? &textEffects : nullptr);
    SampleWriter writer(folder, pictures);
    if (!writer.Ready()) {
        std::fprintf(stderr, "make_samples: the canvas view has no render context\n");
        return 1;
    }
    if (heavy) {
        // Movies open through FFmpeg once the program's check passed.
        if (!orvia::InitializeFFmpeg())
            std::fprintf(stderr, "make_samples: FFmpeg does not start\n");
        bool ok = MakeGlowTemplate(writer);
        ok = MakeMovie(writer, QString::fromLocal8Bit(argv[4])) && ok;
        ok = MakeEveryEffect(writer) && ok;
        return ok ? 0 : 1;
    }
    bool ok = MakeLowerThird(writer);
    ok = MakeCrawl(writer) && ok;
    ok = MakePicture(writer) && ok;
    ok = MakeClock(writer) && ok;
    return ok ? 0 : 1;
}
