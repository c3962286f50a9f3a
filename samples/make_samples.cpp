// Writes the sample messages of the repository (samples/messages/) through
// the program's own save path, so that they are real message files of the
// current version:
//
//   00000001.orv  a lower third: a headline text window over a solid band
//   00000002.orv  a crawl across the bottom of the picture
//   00000003.orv  a picture (samples/images/orvia-badge.png) beside a text window
//
//   make_samples <message folder> <picture>
//
// The picture is written first (a small generated badge) when it does not
// exist; the message keeps its file name only.

#include "app/PrimitiveKinds.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/DualGL.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/SceneManager.h"
#include "platform/gl/Image.h"
#include "platform/gl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Two frame buffers without outputs, FB1 current: the canvas the samples are drawn on.
class SampleFrameBuffers : public orvia::IFrameBufferManager
{
public:
    SampleFrameBuffers()
    {
        for (int i = 0; i < 2; ++i)
            buffers.push_back(std::make_unique<orvia::CFrameBuffer>(this));
    }
    ~SampleFrameBuffers() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    orvia::ISceneOutput* GetFrameBuffer(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<std::size_t>(n)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<std::size_t>(n)]->GetScene() : nullptr;
    }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<orvia::CFrameBuffer>> buffers;
};

// The canvas the samples are laid out on: 720 x 486 pixels showing a 4:3 picture.
constexpr double kCanvasWidth = 720.0;
constexpr double kCanvasHeight = 486.0;
constexpr double kCanvasDisplayAspect = 4.0 / 3.0;

// The top-left corner of an element on the canvas, in pixels counted from the
// top-left of the picture, and the element's height.
struct Place
{
    double x;
    double y;
    double height = 0.0;
};

// Where a new canvas's camera sees a canvas place: the camera stands at the
// origin looking down -z with its eye 1.2 behind it and a 45 degree field of
// view over the picture's aspect, so a node at depth `z` shows its anchor (the
// window's bottom-left corner) at these scene coordinates. Elements lie at
// one depth in front of the camera.
constexpr double kElementDepth = 0.5;
// A picture shows at its own size in pixels 2 units in front of the eye.
constexpr double kPictureDepth = CCameraPrimitive::kEyeDistance - 2.0;

std::array<double, 3> SceneAt(Place place, double depth = kElementDepth)
{
    const double distance = CCameraPrimitive::kEyeDistance - depth;
    const double halfHeight = distance * std::tan(CCameraPrimitive::kDefaultFieldOfView * 0.5 * M_PI / 180.0);
    const double halfWidth = halfHeight * kCanvasDisplayAspect;
    const double fromLeft = place.x / kCanvasWidth;
    const double fromBottom = (kCanvasHeight - place.y - place.height) / kCanvasHeight;
    return {(2.0 * fromLeft - 1.0) * halfWidth, (2.0 * fromBottom - 1.0) * halfHeight, depth};
}

// Adds `primitive` to the scene at a place of the canvas, in front.
CNode* AddAt(CSceneGraph& scene, CPrimitive* primitive, const QString& name, Place place,
             double depth = kElementDepth)
{
    auto* node = new CNode(primitive, &scene, true);
    node->SetName(name);
    scene.AddLink(node, nullptr, -1, true);
    const std::array<double, 3> at = SceneAt(place, depth);
    node->SetKeyFrame(orvia::attr::XPosition, 0, at[0], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, at[1], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, at[2], 0, 0, nullptr, false);
    return node;
}

// A text window of at least `width` x `height` canvas pixels; a text window
// (not a crawl) grows to hold its laid-out text, so that no row is cut.
CWindow2D* TextWindow(int32_t kind, int32_t width, int32_t height, const QString& text)
{
    auto* window = new CWindow2D(kind);
    window->SetSize(width, height);
    window->SetWindowRect({0, 0, width, height});
    window->LegacyWindow().Resize({0, 0, width, height});
    window->LegacyWindow().DLObject().AddWideText(text);
    // Laid out as the editor lays out typed text: the rows and characters are what the message stores.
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

// Adds a text window with its top-left corner at (x, y) of the canvas.
CNode* AddWindowAt(CSceneGraph& scene, CWindow2D* window, const QString& name, double x, double y)
{
    return AddAt(scene, window, name, {x, y, static_cast<double>(window->GetHeight())});
}

// A 96 x 64 badge: a white frame around an orange field with a dark stripe.
bool WriteBadge(const std::string& path)
{
    orvia::Image image(96, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            uint32_t rgba = 0xF08020FF;
            if (x < 4 || x >= 92 || y < 4 || y >= 60)
                rgba = 0xFFFFFFFF;
            else if (y >= 28 && y < 36)
                rgba = 0x202040FF;
            image.SetPixelRGBA(x, y, rgba);
        }
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return orvia::WritePng(path, image);
}

class SampleWriter
{
public:
    explicit SampleWriter(QString folder)
        : m_folder(std::move(folder)),
          m_manager(new SampleFrameBuffers),
          m_document(std::unique_ptr<orvia::IFrameBufferManager>(m_manager)),
          m_documentService(&m_document),
          m_sceneDocumentService(&m_document),
          m_sectionsService(&m_sections)
    {
        m_document.OnNewDocument();
    }

    CSceneGraph& NewCanvas()
    {
        orvia::CFrameBuffer& fb1 = *m_manager->buffers[1];
        fb1.GetCanvasSceneManager()->DeleteItems(false, nullptr);
        fb1.AddSceneToPlayMap(true, 0, true);
        return *fb1.GetScene();
    }

    bool Save(int32_t number)
    {
        const QString path = m_folder + QStringLiteral("/%1.orv").arg(number, 8, 10, QLatin1Char('0'));
        const bool saved = m_document.SaveMessage(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", path.toUtf8().constData());
        return saved;
    }

private:
    QString m_folder;
    SampleFrameBuffers* m_manager;
    orvia::CDocumentStreamSections m_sections;
    CTimelineDoc m_document;
    orvia::ScopedService<CTimelineDoc> m_documentService;
    orvia::ScopedService<orvia::ISceneDocument> m_sceneDocumentService;
    orvia::ScopedService<orvia::ISceneStreamSections> m_sectionsService;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_samples <message folder> <picture>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::string picture = argv[2];
    QDir().mkpath(folder);
    if (!std::filesystem::exists(picture) && !WriteBadge(picture)) {
        std::fprintf(stderr, "make_samples: cannot write %s\n", picture.c_str());
        return 1;
    }
    CDualGL::Register();
    orvia::RegisterPrimitiveKinds();
    SampleWriter writer(folder);
    bool ok = true;

    CSceneGraph& lowerThird = writer.NewCanvas();
    AddWindowAt(lowerThird, TextWindow(CWindow2D::kText, 560, 60, QStringLiteral("Orvia Evening News")),
                QStringLiteral("Headline"), 80.0, 350.0);
    AddWindowAt(lowerThird, TextWindow(CWindow2D::kText, 560, 40, QStringLiteral("Live from the studio")),
                QStringLiteral("Strap"), 80.0, 412.0);
    ok = writer.Save(1) && ok;

    CSceneGraph& crawlCanvas = writer.NewCanvas();
    CNode* crawl = AddWindowAt(crawlCanvas,
                               TextWindow(CWindow2D::kCrawl, 720, 48,
                                          QStringLiteral("Crawl across the whole output, frame after frame")),
                               QStringLiteral("Crawl"), 0.0, 420.0);
    crawl->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false);
    crawl->SetKeyFrame(orvia::attr::EffectPct, 90, 100.0, 0, 0, nullptr, false);
    ok = writer.Save(2) && ok;

    CSceneGraph& pictureCanvas = writer.NewCanvas();
    // The message keeps the picture's file name alone: a reader finds it in
    // its pictures folder ("IMAGES"), wherever the repository is.
    auto* image = new C2DObjectPrimitive;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::absolute(picture).parent_path());
    if (!image->SetImageFileA(std::filesystem::path(picture).filename().string(), false))
        std::fprintf(stderr, "make_samples: the picture %s does not load\n", picture.c_str());
    std::filesystem::current_path(here);
    // A picture is placed by its centre: the badge's top-left corner at (40, 380).
    AddAt(pictureCanvas, image, QStringLiteral("Badge"), {40.0 + 48.0, 380.0 + 32.0}, kPictureDepth);
    AddWindowAt(pictureCanvas,
                TextWindow(CWindow2D::kText, 480, 48, QStringLiteral("With a picture beside the text")),
                QStringLiteral("Caption"), 160.0, 390.0);
    ok = writer.Save(3) && ok;
    return ok ? 0 : 1;
}
