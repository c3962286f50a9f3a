#pragma once

// CSceneFileOpeners: the owners of the file kinds the application's open
// by name hands on (orvia::IFileOpeners). An FBX scene is imported into the
// active canvas view's scene; an HTML page opens in a new document of the
// HTML document type (plugins/html/HTMLBrowserTemplate.h); a Flash movie
// writes its text dump beside itself (swf/FlashFileDumper.h); a ".saf" file
// sets the safe-title area (ui/SafeTitleAdjustDlg.h); a playlist opens in
// the playlist document type (playlist/view/PlaylistDocTemplate.h), the
// open one closed first; the kinds whose
// owners are not built log so and open nothing.

#include "app/ports/FileOpeners.h"

namespace orvia {

class CSceneFileOpeners : public IFileOpeners
{
public:
    Opened Open(FileKind kind, const QString& path) override;
};

} // namespace orvia
