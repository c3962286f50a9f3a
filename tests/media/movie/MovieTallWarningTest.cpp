// The warning of a movie taller than 576 lines: only on an output limited to
// such movies, once a process, with the operator's "Don't show again" kept in
// the settings, and a tutorial link offered only when it is an https address.

#include "MovieFixtures.h"

#include "media/movie/MovieMgr.h"
#include "media/ports/TallMovieWarning.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using test::FakeGrabberScope;
using test::FakeMovie;

class CountingTallMovieWarning : public ITallMovieWarning
{
public:
    bool ShowTallMovieWarning(const QString& text, const QString& tutorialLink) override
    {
        texts.push_back(text);
        links.push_back(tutorialLink);
        return tickDontShowAgain;
    }

    std::vector<QString> texts;
    std::vector<QString> links;
    bool tickDontShowAgain = true;
};

QString SettingsSection()
{
    return QString::fromLatin1(CMovieMgr::kSettingsSection);
}

TEST(MovieTallWarning, TheTutorialLinkIsOfferedOnlyWhenItIsHttps)
{
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    const QString name = QString::fromLatin1(CMovieMgr::kTutorialLinkSetting);
    const struct
    {
        const char* stored;
        const char* offered;
    } cases[] = {
        {"https://tutorials.example/movies", "https://tutorials.example/movies"},
        {"  HTTPS://tutorials.example/x  ", "HTTPS://tutorials.example/x"},
        {"http://tutorials.example/movies", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        settings.SetString(SettingsSection(), name, QString::fromLatin1(c.stored));
        EXPECT_EQ(CMovieMgr::GetTutorialLink(), QString::fromLatin1(c.offered)) << c.stored;
    }
    settings.DeleteValue(SettingsSection(), name);
}

// One process, in order: the warning waits for an output that limits movie
// height and a movie above 576 lines, then shows once, and the operator's
// choice is stored.
TEST(MovieTallWarning, OnceAProcessForATallMovieOnALimitedOutput)
{
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    const QString ignore = QString::fromLatin1(CMovieMgr::kIgnoreMovieHeightSetting);
    settings.DeleteValue(SettingsSection(), ignore);
    settings.SetString(SettingsSection(), QString::fromLatin1(CMovieMgr::kTutorialLinkSetting),
                       QStringLiteral("https://tutorials.example/movies"));
    CountingTallMovieWarning warning;
    ScopedService<ITallMovieWarning> installed(&warning);

    test::FakeSceneOutput output;
    CS standard;
    standard.frameRate = 25.0f;
    output.canvasStandard = standard;
    CSceneGraph scene{false};
    scene.SetDefaultFrameBuffer(&output);
    auto* owner = new CPrimitive();
    auto* node = new CNode(owner, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    FakeGrabberScope grabbers(FakeMovie{64, 600, 10, 25.0f});
    int opened = 0;
    const auto open = [&](int32_t height) {
        test::TheFakeMovie().height = height;
        CMovieMgr manager(false, owner);
        ++opened;
        EXPECT_TRUE(manager.SetFileName(QStringLiteral("/clips/tall%1.mov").arg(opened)));
        EXPECT_TRUE(manager.LoadMovie(false, false, false));
    };

    open(600);
    EXPECT_TRUE(warning.texts.empty()) << "the output plays any height";
    output.limitsMovieHeight = true;
    open(576);
    EXPECT_TRUE(warning.texts.empty()) << "576 lines are not too tall";
    open(600);
    ASSERT_EQ(warning.texts.size(), 1u);
    EXPECT_EQ(warning.texts[0].toStdString(),
              "Movie height exceeds 576 lines.  This movie may generate Stream Errors during real time playback.  For "
              "information on optimizing movie playback, visit the free Pelmar Orvia Pro Tutorials");
    EXPECT_EQ(warning.links[0], QStringLiteral("https://tutorials.example/movies"));
    EXPECT_EQ(settings.GetDword(SettingsSection(), ignore, 0), 1u) << "Don't show again is kept";
    open(1080);
    EXPECT_EQ(warning.texts.size(), 1u) << "once a process";

    scene.SetDefaultFrameBuffer(nullptr);
    settings.DeleteValue(SettingsSection(), ignore);
    settings.DeleteValue(SettingsSection(), QString::fromLatin1(CMovieMgr::kTutorialLinkSetting));
}

} // namespace
