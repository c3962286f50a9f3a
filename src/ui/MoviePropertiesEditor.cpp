#include "ui/MoviePropertiesEditor.h"

#include "media/movie/MoviePrimitive.h"
#include "platform/prompt/PromptService.h"
#include "ui/MovieDialog.h"

#include <QFileDialog>

#include <utility>

namespace orvia::ui {

CMoviePropertiesEditor::CMoviePropertiesEditor(FileChooser chooser, DialogRunner runner)
    : m_chooser(std::move(chooser)), m_runner(std::move(runner))
{
    if (!m_chooser) {
        m_chooser = [](QWidget* parent) {
            return QFileDialog::getOpenFileName(parent, QStringLiteral("Select a Movie File"), QString(),
                                                QStringLiteral("Movie files (*.avi *.mov *.mp4 *.mkv *.mxf)"));
        };
    }
    if (!m_runner)
        m_runner = [](CMovieDialog& dialog) { return dialog.exec(); };
}

QString CMoviePropertiesEditor::ChooseMovieFile(QWidget* parent)
{
    return m_chooser(parent);
}

bool CMoviePropertiesEditor::EditMovie(CMoviePrimitive& movie, const orvia::views::MovieOutput& output,
                                       QWidget* parent)
{
    const CMovieMgr& manager = movie.GetMovieMgr();
    CMovieDialog dialog(CMovieDialog::ValuesOf(movie), output.limitsMovieHeight, output.frameRate, parent);
    dialog.SetMedia({manager.GetFrameCount(), manager.GetFrameRate(), 0, 0});
    if (m_runner(dialog) != QDialog::Accepted)
        return false;
    if (CMovieDialog::ApplyTo(dialog.GetValues(), movie))
        return true;
    orvia::PromptRequest request;
    request.text = QStringLiteral("%1 could not be loaded").arg(dialog.GetValues().file);
    request.icon = orvia::PromptIcon::Error;
    orvia::PromptService::Instance().Prompt(request);
    return false;
}

} // namespace orvia::ui
