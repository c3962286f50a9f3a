#include "ui/MoviePropertiesEditor.h"

#include "ui/dialogs/MyFileDialog.h"

#include "media/movie/MoviePrimitive.h"
#include "platform/prompt/PromptService.h"
#include "ui/MovieDialog.h"

#include <utility>

namespace orvia::ui {

namespace {

// The movies the decoders read, as the file dialog's filter.
constexpr const char* kMoviePropertiesFilePairs
    = "Movie files (*.avi;*.mov;*.mp4;*.mkv;*.mxf)|*.avi;*.mov;*.mp4;*.mkv;*.mxf|";

} // namespace

CMoviePropertiesEditor::CMoviePropertiesEditor(FileChooser chooser, DialogRunner runner)
    : m_chooser(std::move(chooser)), m_runner(std::move(runner))
{
    if (!m_chooser) {
        m_chooser = [](QWidget* parent) {
            return CMyFileDialog::ChooseFile(parent, CMyFileDialog::kKindMovie, QString(),
                                             QLatin1String(kMoviePropertiesFilePairs),
                                             QStringLiteral("Select a Movie File"));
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
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
    return false;
}

} // namespace orvia::ui
