#pragma once

// The commands a browser frame hands on to the search and paste side of the
// browser: "Searc&h Browser" opens the search window of the kind shown (one
// at a time: while it is open the command only brings it forward; one left
// open for another kind is closed first; the clip server's stills and clips
// search the server with the window's clip-server criteria, the still
// store opens its own "Search By:" window and lists again from its first
// entry), "Go to Message" asks for a
// message number and loads the page that holds it, and Paste adds the
// files on the clipboard: messages (".orv") are read into the canvas and
// then catalogued, pictures are added as images. Paths longer than 260
// characters are skipped.

#include <QStringList>

namespace orvia::assetbrowser {

class CBrowserDoc;
class CBrowserFrame;

// Installs the three commands on the frame.
void AttachBrowserFrameCommands(CBrowserFrame& frame);

// The paste of `files` into the document's kind (messages or images);
// the number of files taken.
int PasteBrowserFiles(CBrowserDoc& document, const QStringList& files);

} // namespace orvia::assetbrowser
