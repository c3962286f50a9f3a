#pragma once

// CBrowserBitmapDropTarget: the browser target that also takes picture files
// from the file manager. A file is a picture when the last four characters
// of its name, upper-cased, occur in the extension text, or are four digits
// (numbered sequences without extension: "image0001"). Names longer than
// 260 characters are skipped.
//
// A drop of files sends UWM_BROWSER_FILE_BATCH 1 first when more than one
// file is dropped, UWM_BROWSER_FILE_DROPPED for each picture (while the
// notification window lives) and UWM_BROWSER_FILE_BATCH 0 at the end.
// Other data takes the common target's way.

#include "views/drops/BrowserDropTarget.h"

#include <QStringList>

namespace orvia::views {

class CBrowserBitmapDropTarget : public CBrowserDropTarget
{
public:
    static constexpr const char* kImageExtensions =
        ".BMP.301.CAL.CLP.DCX.EPS.GIF.ICA.ICO.IFF.IMT.JPG.MOD.PCT.PCX.PNG.PSD.NCR.RAS.SGI.TGA.TIF.XBM.XPM.XWD.RGB.VPB";
    static constexpr qsizetype kLongestFileName = 260;

    static bool IsImageFileName(const QString& path);
    // The local files of the data, or empty.
    static QStringList DroppedFiles(const QMimeData* data);

    Qt::DropAction DragOver(const QMimeData* data, const QPoint& at) override;
    bool Drop(const QMimeData* data, const QPoint& at) override;
    bool Handles(const QMimeData* data) const override;
};

} // namespace orvia::views
