#pragma once

// The file names of an export: the numbered stills of a range, the
// temporary file every writer writes first, and the move of that file over
// its target.

#include <QString>

#include <cstdint>

namespace orvia {

// The still of `frame`: "<path>.<ext>" for a one-frame range with retries
// (`retryBudget` 5), else "<path>NNNN.<ext>" with four digits for a range
// that ends at 9999 or before and eight for one that ends later.
QString StillFileName(const QString& path, const QString& extension, int32_t frame, int32_t start, int32_t end,
                      int32_t retryBudget);

// A new temporary name beside `target` ("OrvSaveAs_<uuid>.tmp"), or in the
// user's temporary folder for a movie whose folder is not a local disk. Any
// file of that name is removed first.
QString MakeTempExportName(const QString& target);

// Moves `temporary` over `target` with rename(2), which replaces the target
// in one step (a failed move keeps the old target). 0, or the errno of the
// failure; the failure is logged and, when `message` is given, its text
// ("Could not rename temporary file ...") is put there.
int RenameTempFile(const QString& temporary, const QString& target, QString* message);

// `value` when it is a multiple of `step`, else the nearest multiple.
int32_t SnapToMultiple(int32_t value, int32_t step);

} // namespace orvia
