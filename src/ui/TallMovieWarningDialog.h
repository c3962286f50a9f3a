#pragma once

// CTallMovieWarningDialog: the warning of a movie taller than 576 lines on
// an output limited to such movies, in Qt Widgets: the text, a "&Don't show
// again" check box, OK and, when the movie manager gave a tutorial address
// (https only), a "Tutorials" button that opens it in the desktop's browser.
// The program's orvia::ITallMovieWarning; tests give their own runner and
// link opener.

#include "media/ports/TallMovieWarning.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QCheckBox;
class QPushButton;

namespace orvia::ui {

class CTallMovieWarningDialog : public ITallMovieWarning
{
public:
    // The dialog of one warning, built for the runner.
    class Dialog : public QDialog
    {
    public:
        Dialog(const QString& text, const QString& tutorialLink, std::function<void(const QUrl&)> openLink,
               QWidget* parent = nullptr);
        QCheckBox* DontShowAgain() const { return m_dontShowAgain; }
        // Null without a tutorial link.
        QPushButton* TutorialButton() const { return m_tutorial; }

    private:
        QCheckBox* m_dontShowAgain = nullptr;
        QPushButton* m_tutorial = nullptr;
    };

    using Runner = std::function<int(Dialog&)>;
    using LinkOpener = std::function<void(const QUrl&)>;

    // Without a runner the dialog runs modally (exec) when someone is there
    // to answer it (not headless, prompts not suppressed, on the user-
    // interface thread); without an opener links open through
    // QDesktopServices.
    explicit CTallMovieWarningDialog(Runner runner = {}, LinkOpener openLink = {});

    bool ShowTallMovieWarning(const QString& text, const QString& tutorialLink) override;

private:
    Runner m_runner;
    LinkOpener m_openLink;
};

} // namespace orvia::ui
