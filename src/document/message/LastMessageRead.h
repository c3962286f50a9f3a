#pragma once

// CLastMessageRead: the program-wide "last message read" value that the
// automation root object answers and sets (its LastCGRead property): every
// message saved through the canvas document's SaveToPath becomes it, as its
// path. The application owns one and publishes it as a service; without the
// service a save changes nothing here. Any thread: automation clients read
// and set it from theirs.

#include "platform/dispatch/Variant.h"
#include "platform/threads/Guarded.h"

#include <QString>

namespace orvia {

class CLastMessageRead
{
public:
    Variant Get() const;
    void Set(const Variant& value);
    // The path of a message just saved.
    void SetPath(const QString& path);

private:
    Guarded<Variant> m_lastRead;
};

} // namespace orvia
