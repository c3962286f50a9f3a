// Movies in a text window's text: the media subsystem's source makes them
// for the window's rich text, the window places them at their frame size
// under its name and fit mode, the "inva" option reaches the movie, a file
// that does not play places nothing, and the movie draws its frame into the
// element's rectangle through the window's picture interface; the window's
// record keeps the movie, which loads back on its file without a prompt,
// named and fitted again from the file's name.

#include "MovieFixtures.h"

#include "media/movie/EmbeddedMovieSource.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/GlewContext.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/egl/GLHeaders.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "objects2d/2DObjectPrimitive.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/ports/2DTextImage.h"
#include "text/window/Window2D.h"

#include "support/TempDir.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <span>
#include <vector>
#include <fstream>

namespace {

using namespace orvia;
using test::FakeGrabberScope;
using test::FakeMovie;

constexpr int kTextMovieWidth = 64;
constexpr int kTextMovieHeight = 48;
constexpr int kTextTolerance = 3;

class MovieInText : public test::HostGLSurfaceTest<>
{
protected:
    MovieInText() : HostGLSurfaceTest(kTextMovieWidth, kTextMovieHeight) {}
    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        m_tables = std::make_unique<CGlewContext>();
        ASSERT_TRUE(m_tables->MakeCurrent(true));
        CMoviePrimitive::RegisterType();
    }
    void TearDown() override
    {
        m_window.reset();
        CMovieMgr::ReleaseSharedShaders();
        orvia::ServiceOrDefault<CTextureManager>().Purge();
        if (m_tables)
            m_tables->MakeCurrent(false);
        m_tables.reset();
        HostGLSurfaceTest::TearDown();
    }
    QString MovieFile(const char* name)
    {
        const std::string path = m_dir.file(name);
        std::ofstream(path) << "movie";
        return QString::fromStdString(path);
    }
    static std::vector<uint8_t> StoredWindow(CWindow2D& window)
    {
        CMemFile stored;
        CArchive ar(&stored, CArchive::store);
        window.Serialize(ar);
        ar.Close();
        const std::span<const uint8_t> bytes = stored.GetData();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    static void LoadWindow(CWindow2D& window, const std::vector<uint8_t>& record)
    {
        CMemFile file(std::span<const uint8_t>(record.data(), record.size()));
        CArchive ar(&file, CArchive::load);
        window.Serialize(ar);
        ar.Close();
    }
    const CMyElementObj* MovieElement() const { return MovieElementOf(*m_window); }
    static const CMyElementObj* MovieElementOf(CWindow2D& window)
    {
        for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements())
            if (element->Kind() == engine2d::kElementMovie)
                return element.get();
        return nullptr;
    }

    test::TempDir m_dir;
    std::unique_ptr<CGlewContext> m_tables;
    CEmbeddedMovieSource m_source;
    std::unique_ptr<CWindow2D> m_window = std::make_unique<CWindow2D>();
};

TEST_F(MovieInText, AMovieNamedInTheTextIsPlacedAtItsFrameSizeAndDrawsItsFrame)
{
    if (!Ready())
        return;
    FakeMovie clip{kTextMovieWidth, kTextMovieHeight, 10, 25.0f};
    clip.pixel = std::array<uint8_t, 4>{50, 100, 200, 255}; // BGRA: red 200, green 100, blue 50
    FakeGrabberScope grabbers(clip);
    ScopedService<IEmbeddedMovieSource> media(&m_source);

    EXPECT_FALSE(m_window->InsertMovie(MovieFile("missing.mov"), QStringLiteral("gone"))) << "does not open";
    EXPECT_FALSE(m_window->InsertMovie(QString::fromStdString(m_dir.file("nowhere.mov")), QStringLiteral("gone"))) << "no such file";
    EXPECT_EQ(MovieElement(), nullptr);

    ASSERT_TRUE(m_window->InsertMovie(MovieFile("clip.mov"), QStringLiteral("clip.mov")));
    const CMyElementObj* element = MovieElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Width(), kTextMovieWidth);
    auto* movie = dynamic_cast<CMoviePrimitive*>(m_window->GetEmbeddedPrimitive(element));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(m_window->GetLastMedia(), movie);
    EXPECT_EQ(movie->GetName(), "Media--clip.mov");
    EXPECT_EQ(movie->GetFitMode(), 3);
    EXPECT_TRUE(movie->GetMovieMgr().GetLoop()) << "the first of its switches";
    EXPECT_FALSE(movie->GetMovieMgr().GetIgnorePauses());
    EXPECT_FALSE(movie->GetMovieMgr().GetPlayToEnd());
    EXPECT_FALSE(movie->GetMovieMgr().GetInvertAlpha());
    m_window->SetLastMovieAlphaOption(true);
    EXPECT_TRUE(movie->GetMovieMgr().GetInvertAlpha()) << "the text's inva option";
    m_window->SetLastMovieAlphaOption(false);
    EXPECT_FALSE(movie->GetMovieMgr().GetInvertAlpha());

    // Drawn through the window's picture interface into the whole target.
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, kTextMovieWidth, kTextMovieHeight);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    glOrtho(0.0, kTextMovieWidth, 0.0, kTextMovieHeight, -1.0, 1.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
    C2DTextImage* picture = movie;
    ASSERT_TRUE(picture->HasPicture());
    picture->DrawInRect(m_window.get(), nullptr, 0, 0, kTextMovieWidth, kTextMovieHeight, kTextMovieWidth,
                        kTextMovieHeight);
    gl->Finish();
    std::array<uint8_t, 4> drawn{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(kTextMovieWidth / 2, kTextMovieHeight / 2, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, drawn.data());
    EXPECT_NEAR(drawn[2], 200, kTextTolerance) << "red";
    EXPECT_NEAR(drawn[1], 100, kTextTolerance) << "green";
    EXPECT_NEAR(drawn[0], 50, kTextTolerance) << "blue";
    EXPECT_EQ(movie->GetEmbeddedImage()->GetParentPrimitive(), movie) << "the movie embeds its image again";
}

TEST_F(MovieInText, TheWindowsRecordKeepsTheMovieAndLoadsItBack)
{
    if (!Ready())
        return;
    FakeGrabberScope grabbers(FakeMovie{kTextMovieWidth, kTextMovieHeight, 10, 25.0f});
    ScopedService<IEmbeddedMovieSource> media(&m_source);
    const QString file = MovieFile("clip.mov");
    ASSERT_TRUE(m_window->InsertMovie(file, QStringLiteral("clip.mov")));
    const std::vector<uint8_t> record = StoredWindow(*m_window);

    PromptCollector prompts;
    CWindow2D loaded;
    LoadWindow(loaded, record);
    EXPECT_EQ(prompts.Count(), 0u) << "the movie loaded";
    const CMyElementObj* element = MovieElementOf(loaded);
    ASSERT_NE(element, nullptr);
    auto* movie = dynamic_cast<CMoviePrimitive*>(loaded.GetEmbeddedPrimitive(element));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(QString(movie->GetMovieMgr().GetPath()).replace(QLatin1Char('\\'), QLatin1Char('/')), file);
    EXPECT_TRUE(movie->GetMovieMgr().HasVideo());
    EXPECT_TRUE(movie->HasPicture());
    // Its name and fit mode come back from its file, as the insert gave them.
    EXPECT_EQ(movie->GetName(), "Media--clip.mov");
    EXPECT_EQ(movie->GetFitMode(), 3);
    ASSERT_NE(movie->GetEmbeddedImage(), nullptr);
    EXPECT_EQ(movie->GetEmbeddedImage()->GetName(), "Media--clip.mov") << "the image it draws through";
}

// A movie whose file has gone since the save is named in the operator's
// message, and the window keeps its element under the same name.
TEST_F(MovieInText, AMovieMissingOnLoadIsNamedInTheMessage)
{
    if (!Ready())
        return;
    ScopedService<IEmbeddedMovieSource> media(&m_source);
    const QString file = MovieFile("gone.mov");
    std::vector<uint8_t> record;
    {
        FakeGrabberScope grabbers(FakeMovie{kTextMovieWidth, kTextMovieHeight, 10, 25.0f});
        ASSERT_TRUE(m_window->InsertMovie(file, QStringLiteral("gone.mov")));
        record = StoredWindow(*m_window);
    }
    ASSERT_TRUE(QFile::remove(file));

    PromptCollector prompts;
    CWindow2D loaded;
    LoadWindow(loaded, record);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Records()[0].text.contains(QStringLiteral("\"Media--gone.mov\""))) << prompts.Records()[0].text.toStdString();
    const CMyElementObj* element = MovieElementOf(loaded);
    ASSERT_NE(element, nullptr);
    auto* movie = dynamic_cast<CMoviePrimitive*>(loaded.GetEmbeddedPrimitive(element));
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->HasPicture());
    EXPECT_EQ(movie->GetName(), "Media--gone.mov");
}

// Without the media subsystem's source nothing is placed.
TEST_F(MovieInText, WithoutTheSourceNoMovieIsPlaced)
{
    if (!Ready())
        return;
    FakeGrabberScope grabbers(FakeMovie{kTextMovieWidth, kTextMovieHeight, 10, 25.0f});
    EXPECT_FALSE(m_window->InsertMovie(MovieFile("clip.mov"), QStringLiteral("clip.mov")));
    EXPECT_EQ(MovieElement(), nullptr);
}

} // namespace
