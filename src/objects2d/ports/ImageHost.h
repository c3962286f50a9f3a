#pragma once

// IImageHost: what the 2D image objects ask of the application (its main
// window): the current output channel and canvas pixel aspect that a new
// image starts from, the look-up of an image name in the "IMAGES" folder of
// the message data, and the message boxes a load shows.
//
// The application installs its implementation at start-up as the IImageHost
// service (Service<IImageHost>()).
// Without one: channel 0, pixel aspect 1.0, names are taken as they are (no
// look-up), and message boxes go to the prompt service.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

class CSceneGraph;

namespace orvia {

struct SceneBackgroundRecord;

class IImageHost
{
public:
    virtual ~IImageHost() = default;

    // The output channel the main window works on (1: the first output).
    virtual int32_t GetCurrentFBChannel() const = 0;
    // The canvas pixel aspect of the main window.
    virtual double GetPixelAspect() const = 0;
    // Turns a relative or bare name into a full path in the message data's
    // `folder` ("IMAGES"), in place; false when no such file is found.
    virtual bool ResolveMessagePath(QString& path, const QString& folder) = 0;
    // Shows an OK message box with the text.
    virtual void MessageBox(const QString& text, const QString& caption) = 0;
    // An image with metadata loaded into `scene`: the canvas view, when it is
    // the render context, sets the scene's template up again with the
    // scene's background record. False when no canvas view is the render
    // context (and without a view at all).
    virtual bool EnableTemplate(CSceneGraph& scene, const SceneBackgroundRecord& background)
    {
        (void)scene;
        (void)background;
        return false;
    }
};

// The host's answers, or the defaults above without a host.
int32_t ImageHostChannel();
double ImageHostPixelAspect();
// True, the path unchanged, without a host.
bool ImageHostResolvePath(QString& path, const QString& folder);
void ImageHostMessageBox(const QString& text, const QString& caption = QString());
// False without a host.
bool ImageHostEnableTemplate(CSceneGraph& scene, const SceneBackgroundRecord& background);

} // namespace orvia
