#pragma once

// The notice written when a stop of an output is switched off by the
// setting "IgnoreEvent24": a log line and one line appended to
// "EVENT24.txt" in the user's desktop folder,
// "<local time as ctime>: <text>. Orvia Event 24 will not be sent".

#include <QString>

namespace orvia {

// Logs the text (at most 2048 characters) and appends its notice line;
// false when the line could not be appended (the log line is written anyway).
bool Event24Failed(const QString& text);
// Appends the notice line to "EVENT24.txt" in `folder` (the desktop folder
// when empty); false when there is no folder or the file cannot be opened.
bool AppendEvent24Notice(const QString& text, const QString& folder = QString());
// The user's desktop folder (empty when it cannot be determined).
QString DesktopFolder();

} // namespace orvia
