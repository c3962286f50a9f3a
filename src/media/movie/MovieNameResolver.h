#pragma once

// The movie file a name from outside (a remote field update, a template data
// message) stands for. The name is a stored path (either separator) or a
// name relative to a media folder; wildcards are refused, the result is
// canonical (no "..", symbolic links followed) and must exist inside one of
// the media folders, unless the operator allows files outside them (the
// setting "Allow Movies Outside Media Folders", section "Settings", default
// 0). Empty when the name stands for no movie it may open.

#include <QString>
#include <QStringList>

namespace orvia {

struct MovieNameRules
{
    QStringList folders;       // local media folders, in the order they are searched
    bool allowOutside = false; // any existing file may be named
};

// The rules this program runs with: the "Movies" asset folder of the
// preferences, then the data folder's "Movies" folder.
MovieNameRules CurrentMovieNameRules();
QString ResolveMovieName(const QString& name, const MovieNameRules& rules);

} // namespace orvia
