// The movie services the program publishes: a remote movie update reaches a
// movie object and nothing else, and the Animation Settings page's movie
// defaults are the ones new movies start with.

#include "app/MovieServices.h"

#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "remote/VLErrors.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieServices, AMovieUpdateReachesMovieObjectsOnly)
{
    orvia::CMovieServices services;
    CPrimitive plain;
    orvia::CMoviePrimitive movie;
    EXPECT_EQ(services.UpdateMovie(plain, QStringLiteral("clip.mov")), orvia::vexlan::kBadFieldNumber);
    EXPECT_EQ(services.UpdateMovie(movie, QStringLiteral("*.mov")), orvia::vexlan::kBitmapNotFound)
        << "a name outside the rules is refused";
    EXPECT_EQ(services.UpdateMovie(movie, QString()), 0) << "an empty name changes nothing";
}

TEST(MovieServices, TheDefaultsAreTheMovieManagersOwn)
{
    orvia::CMovieServices services;
    orvia::ui::IMovieDefaults& defaults = services;
    defaults.SetDefaultPreloadFrames(200);
    EXPECT_EQ(orvia::CMovieMgr::GetMovieDefaultOption(), 127) << "at most 127 frames";
    defaults.SetDefaultPreloadFrames(12);
    EXPECT_EQ(defaults.GetDefaultPreloadFrames(), 12);
    defaults.SetDefaultPreloadMode(orvia::ui::IMovieDefaults::kProcessPreload);
    EXPECT_EQ(orvia::CMovieMgr::GetMovieDefaultPreloadMode(), 1);
    // A stored movie without its own preload count takes the default.
    orvia::CMovieMgr manager(false, nullptr);
    manager.SetFlags(orvia::CMovieMgr::kFlagLoop);
    EXPECT_EQ(manager.GetPrefetchCount(), 12);
    defaults.SetDefaultPreloadFrames(0);
    defaults.SetDefaultPreloadMode(orvia::ui::IMovieDefaults::kThreadPreload);
}

} // namespace
