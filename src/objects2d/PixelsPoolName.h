#pragma once

// Texture-pool names of pixels handed to a 2D image (a client's picture, a
// still server's frame, a capture). Each load of new pixels gets a name of
// its own, so that the pool never confuses them with the picture of the file
// they replace (which other images may still show) nor with an earlier load
// into the same image. The name is the source's name with a suffix; the
// source's name is what the image stores and reports.

#include <QString>

namespace orvia {

// A pool name for a new load of pixels standing in for `source`, unique in
// the process.
QString MakePixelsPoolName(const QString& source);

// The source's name of a pool name (a name without the suffix as it is).
QString PixelsSourceName(const QString& name);

} // namespace orvia
