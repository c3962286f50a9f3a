#include "app/MovieServices.h"

#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MovieMgr.h"
#include "media/movie/MoviePrimitive.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "remote/VLErrors.h"
#include "platform/dispatch/HResult.h"
#include "templates3d/template/Template3D.h"

namespace orvia {

void CMovieServices::DeleteAll()
{
    CMovieMgr::ReleaseSharedShaders();
}

int32_t CMovieServices::SetTemplateText(CPrimitive& object, const QString& text)
{
    // A 3D template replaces its text and lays it out at once; on air the
    // new text follows the text shown through its text manager. Another
    // object takes no text: logged, and the field data it came in goes on.
    if (auto* target = dynamic_cast<C3DTemplate*>(&object)) {
        // Rich text keeps its formats and commands; plain text the template's.
        if (text.startsWith(QStringLiteral("{\\rtf"))) {
            QByteArray rtf = text.toUtf8();
            return target->Update(0, C3DTemplate::kUpdateRtfText, 1, rtf.data()) == S_OK ? 0 : vexlan::kBadFieldNumber;
        }
        target->ReplaceText(text);
        return 0;
    }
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
