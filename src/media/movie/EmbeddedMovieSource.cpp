#include "media/movie/EmbeddedMovieSource.h"

#include "media/movie/MovieMgr.h"
#include "media/movie/MovieNameResolver.h"
#include "media/movie/MoviePrimitive.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"

#include <QFileInfo>

#include <algorithm>

namespace orvia {

QString CEmbeddedMovieSource::FindMovieFile(const QString& file)
{
    if (file.isEmpty())
        return QString();
    const std::string local = orvia::ServiceOrDefault<PathService>().Resolve(file);
    if (!local.empty() && QFileInfo(QString::fromStdString(local)).isFile())
        return file;
    const qsizetype slash = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    MovieNameRules rules = CurrentMovieNameRules();
    rules.allowOutside = false;
    return ResolveMovieName(file.mid(slash + 1), rules);
}

std::unique_ptr<CPrimitive> CEmbeddedMovieSource::MakeMovie(const QString& file, int32_t* width, int32_t* height)
{
    const QString path = FindMovieFile(file);
    if (path.isEmpty()) {
        CLogger::Instance().Log(3, "Movies", "No movie file %s for a text window", qPrintable(file));
        return nullptr;
    }
    auto movie = std::make_unique<CMoviePrimitive>();
    CMovieMgr& manager = movie->GetMovieMgr();
    manager.SetLoop(true);
    manager.SetThirdSwitch(false);
    manager.SetIgnorePauses(false);
    manager.SetPlayToEnd(false);
    manager.SetInvertAlpha(false);
    if (!movie->SetMovieFile(path, false, false, false) || !manager.HasVideo() || manager.GetWidth() <= 0 ||
        manager.GetHeight() <= 0)
        return nullptr;
    if (width)
        *width = manager.GetWidth();
    if (height)
        *height = manager.GetHeight();
    return movie;
}

void CEmbeddedMovieSource::SetAlphaOption(CPrimitive& movie, bool on)
{
    auto* object = dynamic_cast<CMoviePrimitive*>(&movie);
    if (!object)
        return;
    object->GetMovieMgr().SetInvertAlpha(on);
    object->GetMovieMgr().AttachShaders();
}

} // namespace orvia
