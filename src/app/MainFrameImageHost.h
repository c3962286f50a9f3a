#pragma once

// CMainFrameImageHost: the 2D images' view of the application, answered by
// the main frame: the current output channel, the canvas pixel aspect, the
// look-up of an image name in the asset folders and the message boxes; and
// the 3D templates' media folders (the asset folders of "IMAGES" and "MOVIES").

#include "objects2d/ports/ImageHost.h"
#include "templates3d/ports/TemplateMediaFolders.h"

namespace orvia {

class CMainFrame;

class CMainFrameImageHost : public IImageHost, public ITemplateMediaFolders
{
public:
    explicit CMainFrameImageHost(CMainFrame& frame) : m_frame(frame) {}

    int32_t GetCurrentFBChannel() const override;
    double GetPixelAspect() const override;
    bool ResolveMessagePath(QString& path, const QString& folder) override;
    void MessageBox(const QString& text, const QString& caption) override;
    QString GetMediaFolder(const QString& category) const override;

private:
    CMainFrame& m_frame;
};

} // namespace orvia
