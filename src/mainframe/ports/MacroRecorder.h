#pragma once

// IMacroRecorder: the macro engine as the main frame's reads use it: a read
// records its script line while a macro is recorded, and an open inside a
// running macro is told apart. The macro engine implements it and installs
// it as a service; without it nothing is recorded and no macro runs.

#include <QString>

namespace orvia {

class IMacroRecorder
{
public:
    virtual ~IMacroRecorder() = default;
    virtual void RecordMacroLine(const QString& line) = 0;
    virtual bool IsMacroExecuting() const = 0;
};

} // namespace orvia
