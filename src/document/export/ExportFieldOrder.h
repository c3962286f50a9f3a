#pragma once

// The field order a movie export writes into the movie's XMP: "Progressive"
// without field rendering, "Upper" with the fields inverted, else "Lower".
// A container that cannot hold it is logged, not refused.

#include "document/export/AnimationSaveParams.h"

#include <QString>

namespace orvia {

const char* ExportFieldOrder(const AnimationSaveParams& request);
void WriteExportFieldOrder(const QString& path, const char* order);

} // namespace orvia
