#pragma once

// CMoviePropertiesEditor: the canvas view's "Media Properties" (the view's
// IMovieProperties): the file dialog that picks a new movie and the modal
// CMovieDialog over a movie object, whose values go to the object on OK.
// The file dialog and the modal run are hooks, so that the commands can be
// driven without a person at the keyboard.

#include "views/ports/MovieProperties.h"

#include <functional>

namespace orvia::ui {

class CMovieDialog;

class CMoviePropertiesEditor : public orvia::views::IMovieProperties
{
public:
    using FileChooser = std::function<QString(QWidget* parent)>;
    // Runs the dialog modally; answers its result (QDialog::Accepted on OK).
    using DialogRunner = std::function<int(CMovieDialog& dialog)>;

    // Empty hooks: the system's file dialog and QDialog::exec.
    explicit CMoviePropertiesEditor(FileChooser chooser = {}, DialogRunner runner = {});

    QString ChooseMovieFile(QWidget* parent) override;
    bool EditMovie(CMoviePrimitive& movie, const orvia::views::MovieOutput& output, QWidget* parent) override;

private:
    FileChooser m_chooser;
    DialogRunner m_runner;
};

} // namespace orvia::ui
