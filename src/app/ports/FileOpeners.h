#pragma once

// IFileOpeners: the owners of the kinds of file that the application's open
// by name hands on (FileKinds.h) and that are not the canvas document's:
// playlists, clip-control files, FBX scenes, Flash files, macros, safe-title
// files, user profiles, the squeezeback settings and HTML pages that mirror
// no message (COLLADA scenes are imported by the application itself,
// ColladaCanvasHost.h). Each owner does with the file what its kind asks (the
// playlist owner first stops and closes the open playlists, the HTML browser
// opens the page) and says what came of it; the application turns that into
// the open's result by the rules of each kind.
//
// The composition root installs an implementation over the owners as a
// service; without one each of these kinds logs that its owner is not built
// and opens nothing.
//
// Implemented by: src/app/SceneFileOpeners.h (the FBX import, HTML pages, playlists,
// clip control files, Flash dumps, user profiles, safe-title files, macro files
// in the script editor and the squeezeback settings, src/app/SdBoardTools.h).

#include "app/FileKinds.h"

#include <QString>

namespace orvia {

class IFileOpeners
{
public:
    struct Opened
    {
        // The owner opened, loaded or imported the file.
        bool done = false;
        // A document of the owner's came of it (a playlist, a clip-control
        // file, a macro in the macro editor, a page in the HTML browser).
        bool document = false;
    };

    virtual ~IFileOpeners() = default;

    // Opens a file of one of the kinds above.
    virtual Opened Open(FileKind kind, const QString& path) = 0;
};

} // namespace orvia
