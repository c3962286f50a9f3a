#pragma once

// IStringEntryDialog: the general dialog that asks for one line of text (a
// prompt, the text to start from and the longest text it takes). The user
// interface installs it as a service; without one nothing is asked and the
// caller takes the Cancel path.

#include <QString>

namespace orvia {

class IStringEntryDialog
{
public:
    virtual ~IStringEntryDialog() = default;
    // Shows the dialog with `*text` as its text; on OK `*text` is what was
    // entered (at most `maxLength` characters) and the answer is true.
    virtual bool Ask(const QString& prompt, int maxLength, QString* text) = 0;
};

} // namespace orvia
