#include "app/MovieServices.h"

#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "plugins/objects3d/Generic3DPrim.h"
#include "remote/VLErrors.h"
#include "platform/dispatch/HResult.h"
#include "templates3d/template/Template3D.h"
#include "views/MfcglView.h"

namespace orvia {

void CMovieServices::DeleteAll()
{
    CMovieMgr::ReleaseSharedShaders();
}

int32_t CMovieServices::SetTemplateText(CPrimitive& object, const QString& text)
{
    // A 3D template takes the text as the canvas view's template message
    // gives it (the same step); on air the new text follows the text shown
    // through its text manager. Another object takes no text: logged, and
    // the field data it came in goes on.
    if (dynamic_cast<C3DTemplate*>(&object))
        return CMfcglView::SetTemplateObjectText(object, text);
    CLogger::Instance().Log(3, "Automation", "No 3D template takes the text \"%s\"", text.toUtf8().constData());
    return 0;
}

int32_t CMovieServices::UpdateTexture(CPrimitive& object, const QString& file)
{
    // A 3D model's image and movie layers all take the file (a field names
    // no surface); a model without such a layer, like any other object,
    // takes none.
    if (auto* mesh = dynamic_cast<C3DObjectPrimitive*>(&object)) {
        if (mesh->UpdateFileTextures(file))
            return 0;
    }
    // A plug-in object's image and movie layers likewise.
    if (auto* plugin = dynamic_cast<orvia::plugins::CGeneric3DPrim*>(&object)) {
        if (plugin->UpdateFileTextures(file))
            return 0;
    }
    CLogger::Instance().Log(3, "Automation", "%s is not applied (the object takes no texture)",
                            file.toUtf8().constData());
    return vexlan::kBadFieldNumber;
}

bool CMovieServices::IsMediaServiceRunning() const
{
    return IsFFmpegAvailable();
}

int32_t CMovieServices::GetDefaultPreloadFrames() const
{
    return CMovieMgr::GetMovieDefaultOption();
}

void CMovieServices::SetDefaultPreloadFrames(int32_t frames)
{
    CMovieMgr::SetMovieDefaultOption(frames);
}

int32_t CMovieServices::GetDefaultPreloadMode() const
{
    return CMovieMgr::GetMovieDefaultPreloadMode();
}

void CMovieServices::SetDefaultPreloadMode(int32_t mode)
{
    CMovieMgr::SetMovieDefaultPreloadMode(mode);
}

} // namespace orvia
