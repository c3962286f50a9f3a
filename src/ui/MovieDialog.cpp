#include "ui/MovieDialog.h"

#include "ui/dialogs/MyFileDialog.h"
#include "ui/texttools/PelmarInitRichEdit.h"
#include "ui/texttools/WideRichEdit.h"

#include "media/decoders/grabbers/FfmpegStartup.h"
#include "media/movie/MoviePrimitive.h"
#include "platform/prompt/PromptService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

// The movies the decoders read, as the file dialog's filter.
constexpr const char* kMovieDialogFilePairs
    = "Movie files (*.avi;*.mov;*.mp4;*.mkv;*.mxf)|*.avi;*.mov;*.mp4;*.mkv;*.mxf|";

constexpr int kMostFrames = 1 << 24;

void Tell(const QString& text)
{
    PromptRequest request;
    request.text = text;
    request.icon = PromptIcon::Warning;
    orvia::ServiceOrDefault<PromptService>().Ask(request);
}

} // namespace

CMovieDialog::CMovieDialog(const Values& values, bool limitsMovieHeight, double outputFrameRate, QWidget* parent)
    : QDialog(parent), m_values(values), m_limitsMovieHeight(limitsMovieHeight), m_outputFrameRate(outputFrameRate)
{
    setWindowTitle(QStringLiteral("Media Properties"));
    Build();
    ShowValues();
}

void CMovieDialog::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* fileGroup = new QGroupBox(QStringLiteral("Media File"), this);
    auto* fileRow = new QHBoxLayout(fileGroup);
    m_file = orvia::ui::CPelmarInitRichEdit::MakeField(fileGroup, 0, false);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), fileGroup);
    auto* saveAudio = new QPushButton(QStringLiteral("Save &Audio..."), fileGroup);
    saveAudio->setObjectName(QStringLiteral("saveAudio"));
    fileRow->addWidget(m_file);
    fileRow->addWidget(browse);
    fileRow->addWidget(saveAudio);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(saveAudio, &QPushButton::clicked, this, [this] { SaveAudio(); });
    layout->addWidget(fileGroup);

    auto* options = new QFormLayout();
    m_loop = new QCheckBox(QStringLiteral("&Loop"), this);
    m_ignorePauses = new QCheckBox(QStringLiteral("&Ignore Pauses"), this);
    m_playToEnd = new QCheckBox(QStringLiteral("&Play to End"), this);
    m_invertAlpha = new QCheckBox(QStringLiteral("In&vert Alpha"), this);
    m_extractAudio = new QCheckBox(QStringLiteral("Extract &Audio"), this);
    m_autoTrim = new QCheckBox(QStringLiteral("Auto Tri&m"), this);
    m_preload = new QCheckBox(QStringLiteral("Load on &Read"), this);
    for (QCheckBox* box : {m_loop, m_ignorePauses, m_playToEnd, m_invertAlpha, m_extractAudio, m_autoTrim, m_preload})
        options->addRow(box);
    connect(m_autoTrim, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && m_media.frameCount > 0)
            m_last->setValue(m_media.frameCount - 1);
    });
    m_prefetch = new QSpinBox(this);
    m_prefetch->setRange(0, CMovieMgr::kMostPrefetch);
    options->addRow(QStringLiteral("Preload"), m_prefetch);
    m_fieldMode = new QComboBox(this);
    m_fieldMode->addItems({QStringLiteral("Off"), QStringLiteral("Upper Field First"), QStringLiteral("Lower Field First")});
    options->addRow(QStringLiteral("Field Rendering"), m_fieldMode);
    layout->addLayout(options);

    auto* trim = new QGroupBox(QStringLiteral("Trim"), this);
    auto* trimRows = new QFormLayout(trim);
    m_first = new QSpinBox(trim);
    m_last = new QSpinBox(trim);
    m_loopTo = new QSpinBox(trim);
    for (QSpinBox* box : {m_first, m_last, m_loopTo})
        box->setRange(-1, kMostFrames);
    trimRows->addRow(QStringLiteral("First Frame"), m_first);
    trimRows->addRow(QStringLiteral("Last Frame"), m_last);
    trimRows->addRow(QStringLiteral("Loop-To Frame"), m_loopTo);
    layout->addWidget(trim);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CMovieDialog::ShowValues()
{
    m_file->SetWindowTextW(m_values.file);
    m_loop->setChecked(m_values.loop);
    m_ignorePauses->setChecked(m_values.ignorePauses);
    m_playToEnd->setChecked(m_values.playToEnd);
    m_invertAlpha->setChecked(m_values.invertAlpha);
    m_extractAudio->setChecked(m_values.extractAudio);
    m_autoTrim->setChecked(m_values.autoTrim);
    m_preload->setChecked(m_values.preload);
    m_prefetch->setValue(m_values.prefetch);
    m_fieldMode->setCurrentIndex(std::clamp(m_values.fieldMode, 0, 2));
    m_first->setValue(m_values.selection.first);
    m_last->setValue(m_values.selection.last);
    m_loopTo->setValue(m_values.selection.loopTo);
}

void CMovieDialog::ReadControls()
{
    m_values.file = m_file->GetWindowTextW().trimmed();
    m_values.loop = m_loop->isChecked();
    m_values.ignorePauses = m_ignorePauses->isChecked();
    m_values.playToEnd = m_playToEnd->isChecked();
    m_values.invertAlpha = m_invertAlpha->isChecked();
    m_values.extractAudio = m_extractAudio->isChecked();
    m_values.autoTrim = m_autoTrim->isChecked();
    m_values.preload = m_preload->isChecked();
    m_values.prefetch = m_prefetch->value();
    m_values.fieldMode = m_fieldMode->currentIndex();
    m_values.selection.first = m_first->value();
    m_values.selection.last = m_last->value();
    m_values.selection.loopTo = m_loopTo->value();
    m_values.selection.loop = m_values.loop;
}

void CMovieDialog::SetMedia(Media media)
{
    if (media.frameCount < 1 && media.audioSamples > 0)
        media.frameCount = AudioOnlyFrameCount(m_outputFrameRate, media.audioSamples, media.audioSampleRate);
    m_media = media;
}

void CMovieDialog::Browse()
{
    const QString file = CMyFileDialog::ChooseFile(this, CMyFileDialog::kKindMovie, m_file->GetWindowTextW(),
                                                   QLatin1String(kMovieDialogFilePairs),
                                                   QStringLiteral("Select a Movie File"));
    if (file.isEmpty())
        return;
    m_file->SetWindowTextW(file);
    const int32_t mode = FieldModeFromXmp(file);
    if (mode >= 0)
        m_fieldMode->setCurrentIndex(mode);
}

bool CMovieDialog::SaveAudio()
{
    const QString movie = m_file->GetWindowTextW().trimmed();
    if (movie.isEmpty()) {
        Tell(QStringLiteral("Valid Filename not Specified"));
        return false;
    }
    const QFileInfo source(movie);
    const QString suggested = source.dir().filePath(source.completeBaseName() + QStringLiteral(".wav"));
    const QString target = m_audioChooser ? m_audioChooser(suggested)
                                          : QFileDialog::getSaveFileName(this, QStringLiteral("Save Audio"), suggested,
                                                                         QStringLiteral("WAVE Audio (*.wav)"), nullptr,
                                                                         QFileDialog::DontUseNativeDialog);
    if (target.isEmpty())
        return false;
    CMovieMgr manager(false, nullptr);
    manager.SetFileName(movie);
    QString error;
    if (!manager.LoadMovie(false, false, false))
        error = QStringLiteral("Could not open %1").arg(movie);
    else if (Failed(manager.SaveAudioAs(target, &error)) && error.isEmpty())
        error = QStringLiteral("Could not save the sound of %1").arg(movie);
    if (!error.isEmpty()) {
        Tell(error);
        return false;
    }
    return true;
}

bool CMovieDialog::Check(QString* message)
{
    ReadControls();
    message->clear();
    if (m_values.file.isEmpty()) {
        *message = QStringLiteral("Valid Filename not Specified");
        return false;
    }
    *message = m_values.selection.CheckFrames(m_media.frameCount);
    if (!message->isEmpty())
        return false;
    if (m_limitsMovieHeight) {
        *message = m_values.selection.LimitLength(m_media.frameRate);
        if (!message->isEmpty()) {
            ShowValues();
            return false;
        }
    }
    return true;
}

void CMovieDialog::accept()
{
    QString message;
    if (!Check(&message)) {
        Tell(message);
        return;
    }
    QDialog::accept();
}

CMovieDialog::Values CMovieDialog::ValuesOf(const CMoviePrimitive& movie)
{
    const CMovieMgr& manager = movie.GetMovieMgr();
    Values values;
    values.file = manager.GetLocalPath();
    values.loop = manager.GetLoop();
    values.ignorePauses = manager.GetIgnorePauses();
    values.playToEnd = manager.GetPlayToEnd();
    values.invertAlpha = manager.GetInvertAlpha();
    values.extractAudio = manager.GetExtractAudio();
    values.autoTrim = !manager.GetResetOutPoint();
    values.prefetch = manager.GetPrefetchCount();
    values.preload = const_cast<CMoviePrimitive&>(movie).IsPreloadMovie();
    values.fieldMode = manager.GetFieldMode();
    values.selection = {manager.GetInPoint(), manager.GetOutPoint(), manager.GetLoopTo(), manager.GetLoop()};
    return values;
}

bool CMovieDialog::ApplyTo(const Values& values, CMoviePrimitive& movie)
{
    if (values.file != movie.GetMovieMgr().GetLocalPath() &&
        !movie.SetMovieFile(values.file, true, false, values.extractAudio))
        return false;
    CMovieMgr& manager = movie.GetMovieMgr();
    manager.SetLoop(values.loop);
    manager.SetIgnorePauses(values.ignorePauses);
    manager.SetPlayToEnd(values.playToEnd);
    manager.SetInvertAlpha(values.invertAlpha);
    manager.SetExtractAudio(values.extractAudio);
    manager.SetResetOutPoint(!values.autoTrim);
    manager.SetPrefetchCount(values.prefetch);
    manager.SetFieldMode(values.fieldMode);
    movie.SetPreloadMovie(values.preload, values.preload);
    // The movie's own rules: an in point up to the frame count, an out point
    // below it.
    const bool inTaken = movie.SetInPoint(values.selection.first);
    const bool outTaken = movie.SetOutPoint(values.selection.last);
    movie.SetLoopFrame(values.selection.loopTo);
    return manager.ApplyRange() && inTaken && outTaken;
}

CMovieDialog::Values CMovieDialog::ValuesOf(const CMovieMgr& manager)
{
    Values values;
    values.file = manager.GetLocalPath();
    values.loop = manager.GetLoop();
    values.ignorePauses = manager.GetIgnorePauses();
    values.playToEnd = manager.GetPlayToEnd();
    values.invertAlpha = manager.GetInvertAlpha();
    values.extractAudio = manager.GetExtractAudio();
    values.autoTrim = !manager.GetResetOutPoint();
    values.prefetch = manager.GetPrefetchCount();
    values.fieldMode = manager.GetFieldMode();
    values.selection = {manager.GetInPoint(), manager.GetOutPoint(), manager.GetLoopTo(), manager.GetLoop()};
    return values;
}

bool CMovieDialog::ApplyTo(const Values& values, CMovieMgr& manager)
{
    manager.SetLoop(values.loop);
    manager.SetIgnorePauses(values.ignorePauses);
    manager.SetPlayToEnd(values.playToEnd);
    manager.SetInvertAlpha(values.invertAlpha);
    manager.SetExtractAudio(values.extractAudio);
    manager.SetResetOutPoint(!values.autoTrim);
    manager.SetPrefetchCount(values.prefetch);
    manager.SetFieldMode(values.fieldMode);
    manager.SetRange(values.selection.first, values.selection.last, values.selection.loopTo);
    return manager.ApplyRange();
}

} // namespace orvia::ui
