#pragma once

// ITallMovieWarning: the warning the operator sees when a movie taller than
// the output plays in real time (576 lines) is opened for an output that is
// limited to such movies. The movie manager decides when (at most once a
// process, never once "Don't show again" was chosen) and stores the choice;
// the warning only shows the text, the check box and, when there is one, a
// button that opens the tutorial link (an https address the manager checked).
//
// A service; without one (no user interface) the movie opens without the
// warning, which the log notes.
//
// Implemented by: orvia::ui::CTallMovieWarningDialog (src/ui/), installed
// by the application.

#include <QString>

namespace orvia {

class ITallMovieWarning
{
public:
    virtual ~ITallMovieWarning() = default;

    // Shows `text` modally with a "&Don't show again" check box and, for a
    // non-empty `tutorialLink`, a button that opens it. True when the
    // operator ticked the box.
    virtual bool ShowTallMovieWarning(const QString& text, const QString& tutorialLink) = 0;
};

} // namespace orvia
