#pragma once

// CMovieServices: the movie subsystem's services as the program publishes
// them: remote and template object updates (IObjectMediaUpdates: a 3D
// model's image and movie layers take a texture update, a 3D template its
// text), and the movie defaults of the "Animation Settings" page
// (ui::IMovieDefaults: the preload frames and preload mode every new movie
// starts with), and the program-wide media objects the canvas document
// deletes when it closes (IMediaObjects: the movies' shared programs).

#include "document/ports/MediaObjects.h"
#include "mainframe/ports/ObjectMediaUpdates.h"
#include "ui/ports/MovieDefaults.h"

namespace orvia {

class CMovieServices : public IObjectMediaUpdates, public ui::IMovieDefaults, public IMediaObjects
{
public:
    // ---- IMediaObjects ----
    void DeleteAll() override;

    // ---- IObjectMediaUpdates ----
    int32_t SetTemplateText(CPrimitive& object, const QString& text) override;
    int32_t UpdateTexture(CPrimitive& object, const QString& file) override;

    // ---- ui::IMovieDefaults ----
    bool IsMediaServiceRunning() const override;
    int32_t GetDefaultPreloadFrames() const override;
    void SetDefaultPreloadFrames(int32_t frames) override;
    int32_t GetDefaultPreloadMode() const override;
    void SetDefaultPreloadMode(int32_t mode) override;
};

} // namespace orvia
