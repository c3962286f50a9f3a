// Flipbooks and movies as scripts reach them through the element factory:
// a flipbook's pages as image objects stepped through in a ring, its
// RGBAImage always null, a new numbered series taken only when the two
// names make one (and then Loop cleared); a movie's in and out points kept
// inside its length, AutoTrim off playing it to its last frame, and a bare
// file name found in the movies folder; a 2D image's replace mode, its
// template size taken only from a size object, and a missing file that
// changes nothing and shows no message.

#include "automation/elements/ElementKinds.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "objects2d/flipbook/FlipbookSeries.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/SizeProxy.h"
#include "automation/ports/BrowserDatabase.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/ImageObjects.h"
#include "core/preferences/Preferences.h"
#include "media/decoders/grabbers/Grabber.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "objects2d/flipbook/FlipbookPrimitive.h"
#include "objects2d/ports/ImageHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "render/PixelBlock.h"
#include "gl/GLSelect.h"
#include "support/gl/RecordingGL.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/TempDir.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/FakeSceneOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class MediaCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return false; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t, CPrimitive*) override {}
    bool ClientRect(int32_t[4]) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
};

// An image object that tells which picture it was made over.
class PageObject : public CDispatchObject
{
public:
    explicit PageObject(C2DObjectPrimitive* page) : page(page) {}
    static const CDispatchMap& Map()
    {
        static const CDispatchMap map;
        return map;
    }
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "PageObject"; }
    C2DObjectPrimitive* page;
};

class PageObjects : public IImageObjects
{
public:
    CDispatchObject* NewImageObject() override { return nullptr; }
    CDispatchObject* NewImageObjectOf(C2DObjectPrimitive& image) override { return new PageObject(&image); }
};

Variant MediaGet(CDispatchObject& object, const char* name)
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

HRESULT MediaPut(CDispatchObject& object, const char* name, Variant value)
{
    return object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr);
}

Variant MediaCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {})
{
    Variant result;
    object.InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result);
    return result;
}

TEST(FlipbookSeriesNames, OnlyTwoNamesOfOneRisingSeriesMakeASeries)
{
    struct Case
    {
        const char* first;
        const char* last;
        bool taken;
        int32_t from, to, width;
    };
    const Case cases[] = {
        {"/seq/logo0001.png", "/seq/logo0120.png", true, 1, 120, 4},
        {"/seq/logo10.png", "/seq/logo05.png", false, 0, 0, 0},     // the last is not larger
        {"/seq/logo10.png", "/seq/logo10.png", false, 0, 0, 0},
        {"/seq/logo01.png", "/other/logo09.png", false, 0, 0, 0},   // two folders
        {"/seq/logo01.png", "/seq/logo09.tga", false, 0, 0, 0},     // two extensions
        {"/seq/logo1.png", "/seq/logo10.png", false, 0, 0, 0},      // two lengths
        {"/seq/logo01.png", "/seq/icon09.png", false, 0, 0, 0},     // two names
        {"/seq/logo.png", "/seq/logo.png", false, 0, 0, 0},         // no number
        {"/seq/logo01", "/seq/logo09", false, 0, 0, 0},             // no extension
        {"/seq/a0000000000.png", "/seq/a9999999999.png", false, 0, 0, 0}, // too many digits
        {"/seq/a000000.png", "/seq/a999999.png", false, 0, 0, 0},   // too many pages
        {"C:\\seq\\f001.png", "C:\\seq\\f003.png", true, 1, 3, 3},
        {"C:\\seq\\f001.PNG", "C:\\seq\\f003.png", false, 0, 0, 0}, // names are compared exactly
    };
    for (const Case& c : cases) {
        FlipbookSeries series;
        EXPECT_EQ(FlipbookSeries::Parse(QString::fromLatin1(c.first), QString::fromLatin1(c.last), &series), c.taken)
            << c.first << " " << c.last;
        if (!c.taken)
            continue;
        EXPECT_EQ(series.first, c.from);
        EXPECT_EQ(series.last, c.to);
        EXPECT_EQ(series.width, c.width);
        EXPECT_EQ(CFlipbookPrimitive::SequenceFileName(series.prefix, series.extension, series.first, series.width),
                  QString::fromLatin1(c.first));
    }
}

class FlipbookElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_flipbook = new CFlipbookPrimitive();
        m_node = new CNode(m_flipbook, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
        m_proxy = CreateElementProxy(-1, m_flipbook, nullptr);
        ASSERT_NE(m_proxy, nullptr);
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }
    // Pictures named <prefix><number>.png for the numbers.
    QString WritePages(int32_t first, int32_t last, int32_t width)
    {
        const QString prefix = QString::fromStdString(m_dir.file("page_"));
        for (int32_t number = first; number <= last; ++number) {
            QImage picture(4, 4, QImage::Format_ARGB32);
            picture.fill(number % 2 ? Qt::blue : Qt::red);
            EXPECT_TRUE(picture.save(CFlipbookPrimitive::SequenceFileName(prefix, QStringLiteral("png"), number, width)));
        }
        return prefix;
    }
    C2DObjectPrimitive* NextImage()
    {
        CDispatchObject* object = DispatchOf(MediaGet(*m_proxy, "Image"));
        auto* page = dynamic_cast<PageObject*>(object);
        C2DObjectPrimitive* image = page ? page->page : nullptr;
        if (object)
            object->Release();
        return image;
    }

    test::TempDir m_dir;
    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CFlipbookPrimitive* m_flipbook = nullptr;
    CNode* m_node = nullptr;
    CElementProxy* m_proxy = nullptr;
    MediaCanvas m_canvas;
    ScopedService<IElementCanvas> m_installedCanvas{&m_canvas};
    PageObjects m_pages;
    ScopedService<IImageObjects> m_installedPages{&m_pages};
    PromptCollector m_prompts;
};

TEST_F(FlipbookElements, ImageStepsThroughThePagesInARing)
{
    EXPECT_EQ(MediaGet(*m_proxy, "Type").Int64(), elementkind::kFlipbook);
    EXPECT_EQ(NextImage(), nullptr) << "no pages";
    const QString prefix = WritePages(0, 2, 2);
    ASSERT_TRUE(m_flipbook->LoadSequence(prefix, QStringLiteral("png"), 0, 2, 2));
    EXPECT_EQ(MediaGet(*m_proxy, "PageCount").Int64(), 3);

    const C2DObjectPrimitive* expected[] = {m_flipbook->PageImage(0), m_flipbook->PageImage(1),
                                            m_flipbook->PageImage(2), m_flipbook->PageImage(0)};
    for (const C2DObjectPrimitive* page : expected) {
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(NextImage(), page);
    }
    MediaCall(*m_proxy, "ResetFlipbook");
    EXPECT_EQ(NextImage(), m_flipbook->PageImage(0));
    EXPECT_EQ(DispatchOf(MediaGet(*m_proxy, "RGBAImage")), nullptr);
    CDispatchObject* page = DispatchOf(MediaCall(*m_proxy, "Page", {Variant::FromI4(2)}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dynamic_cast<PageObject*>(page)->page, m_flipbook->PageImage(2));
    page->Release();
    EXPECT_EQ(DispatchOf(MediaCall(*m_proxy, "Page", {Variant::FromI4(3)})), nullptr);
}

TEST_F(FlipbookElements, ReplaceTakesOnlyARisingSeriesAndClearsLoop)
{
    const QString prefix = WritePages(1, 3, 4);
    const auto replace = [&](const QString& first, const QString& last) {
        return MediaCall(*m_proxy, "Replace", {Variant::FromString(first), Variant::FromString(last)}).Bool();
    };
    m_flipbook->SetLoop(true);
    EXPECT_FALSE(replace(prefix + QStringLiteral("0003.png"), prefix + QStringLiteral("0001.png")));
    EXPECT_EQ(m_flipbook->PageCount(), 0);
    EXPECT_TRUE(MediaGet(*m_proxy, "Loop").Bool()) << "a refused range changes nothing";

    NextImage();
    EXPECT_TRUE(replace(prefix + QStringLiteral("0001.png"), prefix + QStringLiteral("0003.png")));
    EXPECT_EQ(m_flipbook->PageCount(), 3);
    EXPECT_FALSE(MediaGet(*m_proxy, "Loop").Bool());
    EXPECT_EQ(NextImage(), m_flipbook->PageImage(0)) << "the walk starts again";

    // A series with a missing file loads nothing, and the operator hears of it.
    EXPECT_FALSE(replace(prefix + QStringLiteral("0001.png"), prefix + QStringLiteral("0009.png")));
    EXPECT_FALSE(m_prompts.Records().empty());
}

TEST_F(FlipbookElements, SwitchesReachTheFlipbook)
{
    struct Case
    {
        const char* member;
        bool (CFlipbookPrimitive::*read)() const;
    };
    const Case cases[] = {{"EmbedImageData", &CFlipbookPrimitive::IsEmbedImageData},
                          {"CompressImageData", &CFlipbookPrimitive::GetCompressImageData},
                          {"IgnorePauses", &CFlipbookPrimitive::GetIgnorePauses},
                          {"PlayToEnd", &CFlipbookPrimitive::GetPlayToEnd},
                          {"Loop", &CFlipbookPrimitive::GetLoop}};
    for (const Case& c : cases) {
        for (const bool on : {true, false}) {
            EXPECT_EQ(MediaPut(*m_proxy, c.member, Variant::FromBool(on)), S_OK);
            EXPECT_EQ((m_flipbook->*c.read)(), on) << c.member;
            EXPECT_EQ(MediaGet(*m_proxy, c.member).Bool() != 0, on) << c.member;
        }
    }
}

// ---- movies ----

int32_t& MovieFrames()
{
    static int32_t frames = 250;
    return frames;
}

class MadeUpGrabber : public CGrabber
{
public:
    explicit MadeUpGrabber(const QString& path) : CGrabber(path) {}
    bool Open() override
    {
        if (!QFile::exists(GetFileName()))
            return false;
        SetShape(32, 24, 32);
        SetFrameCount(MovieFrames());
        SetFrameRate(25.0f);
        m_pixels.assign(GetImageSize(), 0);
        return CGrabber::Open();
    }
    const uint8_t* Fetch(int32_t frame) override
    {
        return frame >= 0 && frame < GetFrameCount() ? m_pixels.data() : nullptr;
    }
    bool Release(const uint8_t*) override { return true; }

private:
    std::vector<uint8_t> m_pixels;
};

std::unique_ptr<CGrabber> MakeMadeUpGrabber(const QString& path, const QString&)
{
    auto grabber = std::make_unique<MadeUpGrabber>(path);
    return grabber->Open() ? std::move(grabber) : nullptr;
}

class MovieElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMovieMgr::SetGrabberMaker(&MakeMadeUpGrabber);
        m_movies = QString::fromStdString(m_dir.file("Movies"));
        ASSERT_TRUE(QDir().mkpath(m_movies));
        for (const char* name : {"intro.mov", "outro.mov"}) {
            QFile file(m_movies + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        m_preferences.SetStoredAssetPath(AssetKind::Movies, m_movies);
        m_movie = new CMoviePrimitive();
        m_node = new CNode(m_movie, nullptr, true);
        m_node->AddRef();
        ASSERT_TRUE(m_movie->SetMovieFile(m_movies + QStringLiteral("/intro.mov"), false, true, false));
        m_proxy = CreateElementProxy(-1, m_movie, m_node);
        ASSERT_NE(m_proxy, nullptr);
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_node->Release();
        CMovieMgr::SetGrabberMaker(nullptr);
    }

    test::TempDir m_dir;
    QString m_movies;
    CPreferences m_preferences;
    ScopedService<CPreferences> m_installedPreferences{&m_preferences};
    MediaCanvas m_canvas;
    ScopedService<IElementCanvas> m_installedCanvas{&m_canvas};
    CMoviePrimitive* m_movie = nullptr;
    CNode* m_node = nullptr;
    CElementProxy* m_proxy = nullptr;
};

TEST_F(MovieElements, InAndOutPointsStayInsideTheMovie)
{
    EXPECT_EQ(MediaGet(*m_proxy, "Type").Int64(), elementkind::kMovie);
    EXPECT_EQ(MediaGet(*m_proxy, "TotalFrames").Int64(), 250);
    struct Step
    {
        const char* member;
        int32_t value;
        int64_t reads;
    };
    const Step steps[] = {
        {"InPoint", 250, 250}, {"InPoint", 251, 250}, // above the length: ignored
        {"InPoint", 10, 10},   {"OutPoint", 249, 249},
        {"OutPoint", 250, 249}, // at the length: ignored
        {"OutPoint", 100, 100},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(MediaPut(*m_proxy, step.member, Variant::FromI4(step.value)), S_OK);
        EXPECT_EQ(MediaGet(*m_proxy, step.member).Int64(), step.reads) << step.member << " " << step.value;
    }
    EXPECT_EQ(MediaPut(*m_proxy, "AutoTrim", Variant::FromBool(false)), S_OK);
    EXPECT_EQ(MediaGet(*m_proxy, "OutPoint").Int64(), 249) << "untrimmed, the movie plays to its last frame";
}

// Movie file names are kept in the stored form, with backslashes.
QString Slashed(const Variant& name)
{
    return QString(name.String()).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

TEST_F(MovieElements, ABareFileNameIsFoundInTheMoviesFolder)
{
    EXPECT_EQ(MediaPut(*m_proxy, "Filename", Variant::FromString(QStringLiteral("outro.mov"))), S_OK);
    EXPECT_EQ(Slashed(MediaGet(*m_proxy, "Filename")), m_movies + QStringLiteral("/outro.mov"));
    // A name that is in no movies folder changes nothing.
    EXPECT_EQ(MediaPut(*m_proxy, "Filename", Variant::FromString(QStringLiteral("missing.mov"))), S_OK);
    EXPECT_EQ(Slashed(MediaGet(*m_proxy, "Filename")), m_movies + QStringLiteral("/outro.mov"));
    // The object read as a value is its file name.
    Variant value;
    ASSERT_EQ(m_proxy->Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(Slashed(value), m_movies + QStringLiteral("/outro.mov"));
}

// The template size of a movie element: read back as a size object (-1 by
// -1 when the element gave none).
std::pair<int64_t, int64_t> MovieTemplateSize(CDispatchObject& element)
{
    CDispatchObject* read = DispatchOf(MediaGet(element, "TemplateSize"));
    const std::pair<int64_t, int64_t> pair{read ? MediaGet(*read, "Width").Int64() : -1,
                                           read ? MediaGet(*read, "Height").Int64() : -1};
    if (read)
        read->Release();
    return pair;
}

TEST_F(MovieElements, TheTemplateSizeTakesASizeObjectAndATakenSizeReplacementForgetsIt)
{
    // The size is kept among the movie's named properties, which its scene's
    // property store holds; a movie of no scene keeps none and reads 0 x 0.
    CDispatchObject* size = new CSizeProxy(320, 240);
    EXPECT_EQ(MediaPut(*m_proxy, "TemplateSize", DispatchValue(size)), S_OK);
    EXPECT_EQ(MovieTemplateSize(*m_proxy), (std::pair<int64_t, int64_t>{0, 0}));

    test::FakePropertyManager properties;
    properties.byContainer = true;
    CSceneGraph scene{false};
    scene.SetPropertyManager(&properties);
    auto* movie = new CMoviePrimitive();
    ASSERT_GE(scene.AddLink(new CNode(movie, &scene, true), nullptr, -1, true), 0);
    ASSERT_TRUE(movie->SetMovieFile(m_movies + QStringLiteral("/intro.mov"), false, true, false));
    CElementProxy* element = CreateElementProxy(-1, movie, nullptr);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(MovieTemplateSize(*element), (std::pair<int64_t, int64_t>{0, 0})) << "none kept yet";
    EXPECT_EQ(MediaPut(*element, "TemplateSize", DispatchValue(size)), S_OK);
    size->Release();
    EXPECT_EQ(MovieTemplateSize(*element), (std::pair<int64_t, int64_t>{320, 240}));
    CDispatchObject* notASize = new CRectProxy(0, 0, 10, 10);
    EXPECT_EQ(MediaPut(*element, "TemplateSize", DispatchValue(notASize)), S_OK);
    notASize->Release();
    EXPECT_EQ(MovieTemplateSize(*element), (std::pair<int64_t, int64_t>{320, 240})) << "a rectangle changes nothing";

    // Replace mode 0 keeps the size through a new file; another mode forgets it.
    const struct
    {
        int32_t mode;
        const char* file;
        std::pair<int64_t, int64_t> size;
    } steps[] = {{0, "outro.mov", {320, 240}}, {1, "intro.mov", {0, 0}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mode);
        EXPECT_EQ(MediaPut(*element, "ReplaceMode", Variant::FromI4(step.mode)), S_OK);
        EXPECT_EQ(MediaPut(*element, "Filename", Variant::FromString(QString::fromLatin1(step.file))), S_OK);
        EXPECT_EQ(MovieTemplateSize(*element), step.size);
    }
    element->Release();
    scene.Clear(CSceneGraph::kClearAll);
    scene.SetPropertyManager(nullptr);
}

TEST_F(MovieElements, PlaybackSwitchesReachTheMovie)
{
    for (const char* member : {"Loop", "IgnorePauses", "PlayToEnd"}) {
        for (const bool on : {true, false}) {
            EXPECT_EQ(MediaPut(*m_proxy, member, Variant::FromBool(on)), S_OK);
            EXPECT_EQ(MediaGet(*m_proxy, member).Bool() != 0, on) << member;
        }
    }
    EXPECT_EQ(MediaPut(*m_proxy, "LoopFrame", Variant::FromI4(12)), S_OK);
    EXPECT_EQ(m_movie->GetMovieMgr().GetLoopTo(), 12);
    CDispatchObject* size = DispatchOf(MediaGet(*m_proxy, "ImageSize"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(MediaGet(*size, "Width").Int64(), 32);
    size->Release();
    // Nothing drew the movie yet: its picture has no texture.
    CDispatchObject* texture = DispatchOf(MediaGet(*m_proxy, "TextureSize"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(MediaGet(*texture, "Width").Int64(), 0);
    EXPECT_EQ(MediaGet(*texture, "Height").Int64(), 0);
    texture->Release();
}

} // namespace

namespace {

using namespace orvia;
using namespace orvia::automation;

// ---- 2D images ----

// Paths as the program resolves them: a file that exists, or one in the
// images folder (none here); anything else is not found.
class ImagesFolderHost : public IImageHost
{
public:
    int32_t GetCurrentFBChannel() const override { return 0; }
    double GetPixelAspect() const override { return 1.0; }
    bool ResolveMessagePath(QString& path, const QString&) override { return QFile::exists(path); }
    void MessageBox(const QString& text, const QString&) override { boxes.push_back(text); }

    std::vector<QString> boxes;
};

class ImageElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_image = new C2DObjectPrimitive();
        m_node = new CNode(m_image, &m_scene, true);
        ASSERT_EQ(m_scene.AddLink(m_node, nullptr, 1, true), 1);
        m_proxy = CreateElementProxy(-1, m_image, nullptr);
        ASSERT_NE(m_proxy, nullptr);
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CTextureManager>().Purge();
    }

    test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    C2DObjectPrimitive* m_image = nullptr;
    CNode* m_node = nullptr;
    CElementProxy* m_proxy = nullptr;
    MediaCanvas m_canvas;
    ScopedService<IElementCanvas> m_installedCanvas{&m_canvas};
    ImagesFolderHost m_host;
    ScopedService<IImageHost> m_installedHost{&m_host};
    PromptCollector m_prompts;
};

TEST_F(ImageElements, TheTextureSizeIsTheUploadedTexturesOwn)
{
    // A recording GL current on the test's thread, as the window context,
    // until the test ends.
    struct CurrentRecordingGL
    {
        CurrentRecordingGL()
        {
            orvia::RegisterGLObjects(nullptr, &gl, nullptr, nullptr, nullptr);
            orvia::SetCurrentContextType(ContextTypeWin);
            static int context = 0;
            gl.MakeCurrent(&context, &context);
        }
        ~CurrentRecordingGL()
        {
            orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr);
            orvia::SetCurrentContextType(ContextTypeWin);
            GL(ContextTypeWin);
        }
        test::RecordingGL gl;
    } current;
    m_image->SetPixels(PixelBlock::Create(64, 32, 4));
    m_image->m_nBytesPerPixel = 4;
    m_image->m_nWidth = 64;
    m_image->m_nHeight = 32;

    EXPECT_EQ(DispatchOf(MediaGet(*m_proxy, "TextureSize")), nullptr) << "no texture yet";
    ASSERT_EQ(MediaPut(*m_proxy, "ReplaceMode", Variant::FromI4(1)), S_OK);
    MediaCall(*m_proxy, "RefreshTexture");
    CDispatchObject* size = DispatchOf(MediaGet(*m_proxy, "TextureSize"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(MediaGet(*size, "Width").Int64(), 64);
    EXPECT_EQ(MediaGet(*size, "Height").Int64(), 32);
    size->Release();
}

TEST_F(ImageElements, ReplaceModeIsTheInverseOfMaintainSize)
{
    EXPECT_EQ(MediaGet(*m_proxy, "Type").Int64(), elementkind::kImage);
    struct Step
    {
        int32_t mode;
        bool keepsSize;
        int64_t reads;
    };
    const Step steps[] = {{5, false, 1}, {0, true, 0}, {1, false, 1}, {-3, false, 1}};
    for (const Step& step : steps) {
        EXPECT_EQ(MediaPut(*m_proxy, "ReplaceMode", Variant::FromI4(step.mode)), S_OK);
        EXPECT_EQ(m_image->GetKeepSize(), step.keepsSize) << step.mode;
        EXPECT_EQ(MediaGet(*m_proxy, "ReplaceMode").Int64(), step.reads) << step.mode;
    }
}

TEST_F(ImageElements, TemplateSizeTakesOnlyASizeObject)
{
    CDispatchObject* size = new CSizeProxy(320, 240);
    EXPECT_EQ(MediaPut(*m_proxy, "TemplateSize", DispatchValue(size)), S_OK);
    size->Release();
    const auto templateSize = [&] {
        CDispatchObject* read = DispatchOf(MediaGet(*m_proxy, "TemplateSize"));
        EXPECT_NE(read, nullptr);
        const std::pair<int64_t, int64_t> pair{read ? MediaGet(*read, "Width").Int64() : 0,
                                               read ? MediaGet(*read, "Height").Int64() : 0};
        if (read)
            read->Release();
        return pair;
    };
    EXPECT_EQ(templateSize(), (std::pair<int64_t, int64_t>{320, 240}));
    CDispatchObject* notASize = new CRectProxy(0, 0, 10, 10);
    EXPECT_EQ(MediaPut(*m_proxy, "TemplateSize", DispatchValue(notASize)), S_OK);
    notASize->Release();
    EXPECT_EQ(templateSize(), (std::pair<int64_t, int64_t>{320, 240})) << "a rectangle changes nothing";
}

TEST_F(ImageElements, AFileFoundNowhereChangesNothingAndShowsNoMessage)
{
    const QString before = m_image->GetPath();
    EXPECT_EQ(MediaPut(*m_proxy, "FileName", Variant::FromString(QStringLiteral("/no/such/folder/logo.png"))), S_OK);
    EXPECT_EQ(m_image->GetPath(), before);
    EXPECT_TRUE(m_prompts.Records().empty());
    EXPECT_TRUE(m_host.boxes.empty());
    EXPECT_TRUE(MediaGet(*m_proxy, "EmbedImageData").Bool());
    EXPECT_EQ(MediaPut(*m_proxy, "CompressImageData", Variant::FromBool(true)), S_OK);
    EXPECT_TRUE(MediaGet(*m_proxy, "CompressImageData").Bool());
    // An image never sized reads a quad of 0 by 0.
    CDispatchObject* vertices = DispatchOf(MediaGet(*m_proxy, "Verticies"));
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(MediaGet(*vertices, "X").Real(), 0.0);
    EXPECT_EQ(MediaGet(*vertices, "Y").Real(), 0.0);
    vertices->Release();
}

// LoadFromURL takes a file path as FileName does; an asset link does not
// resolve (there is no asset database to ask) and a number is no address.
TEST_F(ImageElements, LoadFromURLTakesAFilePathOnly)
{
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.file("logo.png"));
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    const QString before = m_image->GetPath();
    for (const Variant& refused : {Variant::FromI4(7), Variant::FromString(QStringLiteral("guid://{0A1B}"))}) {
        EXPECT_FALSE(MediaCall(*m_proxy, "LoadFromURL", {refused}).Bool());
    }
    EXPECT_EQ(m_image->GetPath(), before);
    Variant byValue = Variant::FromString(file);
    EXPECT_TRUE(MediaCall(*m_proxy, "LoadFromURL", {Variant::FromByRef(&byValue)}).Bool());
    EXPECT_EQ(m_image->GetPath(), file);
}


// An asset database that knows one asset link and holds nothing else.
class OneLinkBrowserDatabase : public IBrowserDatabase
{
public:
    OneLinkBrowserDatabase(const QString& link, const QString& file) : m_link(link), m_file(file) {}
    QStringList DataSources() override { return {}; }
    std::vector<BrowserAssetRecord> LoadAssets(const QString&, BrowserAssetKind, const std::vector<BrowserCriterion>&,
                                               int32_t) override
    {
        return {};
    }
    bool AddFontStyle(const QString&, const BrowserAssetRecord&) override { return false; }
    bool UpdateFontStyle(const QString&, const BrowserAssetRecord&) override { return false; }
    bool DeleteFontStyle(const QString&, int32_t) override { return false; }
    int32_t AddBitmapFont(const QString&, const QString&, const std::map<uint8_t, QString>&) override { return 0; }
    QString BitmapFontFile(const QString&, int32_t, uint8_t) override { return {}; }
    bool SetBitmapFontFile(const QString&, int32_t, uint8_t, const QString&) override { return false; }
    bool ResolveAssetLink(const QString& link, QString* path) override
    {
        if (link.compare(m_link, Qt::CaseInsensitive) != 0)
            return false;
        *path = m_file;
        return true;
    }

private:
    QString m_link;
    QString m_file;
};

// With the asset database, an asset link loads the file it names; a link
// the database does not know leaves the image as it was.
TEST_F(ImageElements, LoadFromURLLoadsTheFileOfAnAssetLink)
{
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.file("asset.png"));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    const QString link = QStringLiteral("GUID://Browser/Images/{0A1B}");
    OneLinkBrowserDatabase database(link, file);
    ScopedService<IBrowserDatabase> installed{&database};

    const QString before = m_image->GetPath();
    EXPECT_FALSE(MediaCall(*m_proxy, "LoadFromURL", {Variant::FromString(QStringLiteral("GUID://Browser/Images/{FFFF}"))})
                     .Bool());
    EXPECT_FALSE(MediaCall(*m_proxy, "LoadFromURL", {Variant::FromString(QString())}).Bool());
    EXPECT_EQ(m_image->GetPath(), before);
    EXPECT_TRUE(MediaCall(*m_proxy, "LoadFromURL", {Variant::FromString(link.toLower())}).Bool());
    EXPECT_EQ(m_image->GetPath(), file);
}

} // namespace

namespace {

using namespace orvia;
using namespace orvia::automation;

TEST_F(MovieElements, AStillStandsInForTheMovieUntilAnEmptyNameDropsIt)
{
    ImagesFolderHost host;
    ScopedService<IImageHost> installedHost(&host);
    const QString still = QString::fromStdString(m_dir.file("still.png"));
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(still));

    struct Step
    {
        const char* what;
        Variant argument;
        bool answer;
        bool showsStill;
    };
    Variant emptyName = Variant::FromString(QString());
    const Step steps[] = {
        {"a number", Variant::FromI4(4), false, false},
        {"a file that is not there", Variant::FromString(QString::fromStdString(m_dir.file("none.png"))), false, false},
        {"the still", Variant::FromString(still), true, true},
        {"an empty name, by reference", Variant::FromByRef(&emptyName), true, false},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(MediaCall(*m_proxy, "ThumbnailImage", {step.argument}).Bool() != 0, step.answer) << step.what;
        EXPECT_EQ(m_movie->ShowsStill(), step.showsStill) << step.what;
        EXPECT_TRUE(m_movie->HasImage()) << step.what << ": the movie's picture stays ready";
    }
}

} // namespace
