#include "platform/registry/SaveFileCommit.h"

#include <QSaveFile>

namespace orvia {

bool CommitWhole(QSaveFile& file)
{
    // A failed flush keeps its error; the temporary file goes with `file`.
    return file.flush() && file.commit();
}

} // namespace orvia
