#pragma once

// CMovieDialog: the modal "Media Properties" dialog in which the operator
// picks a movie file and sets its playback, trim and import options before a
// movie object is inserted or edited. The caller fills Values, runs the
// dialog and copies the values back into the movie object (ApplyTo). OK
// checks the file name, the trim (MovieSelection.h) and the selection length
// on an output that limits movie height; each refusal shows its message
// through the prompt service and keeps the dialog open.

#include "ui/MovieSelection.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace orvia::ui {
class CWideRichEdit;
}

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace orvia {
class CMovieMgr;
class CMoviePrimitive;
}

namespace orvia::ui {

class CMovieDialog : public QDialog
{
public:
    struct Values
    {
        QString file;
        bool loop = true;
        bool ignorePauses = false;
        bool playToEnd = false;
        bool invertAlpha = false;
        bool extractAudio = false;
        bool autoTrim = true;
        bool preload = false; // "Load on Read": every frame decoded as the movie loads
        int32_t prefetch = 0;
        int32_t fieldMode = 0;
        MovieSelection selection;
    };
    // What the file gives the dialog: its frames, rate and sound.
    struct Media
    {
        int32_t frameCount = 0;
        double frameRate = 0.0;
        int32_t audioSampleRate = 0;
        int64_t audioSamples = 0;
    };

    CMovieDialog(const Values& values, bool limitsMovieHeight, double outputFrameRate, QWidget* parent = nullptr);

    // The values of a movie object, and the object given the values.
    static Values ValuesOf(const CMoviePrimitive& movie);
    static bool ApplyTo(const Values& values, CMoviePrimitive& movie);
    // The same for the movie manager of a textured surface (no preload, the
    // file left to the caller); ApplyTo answers whether the trim was taken.
    static Values ValuesOf(const CMovieMgr& manager);
    static bool ApplyTo(const Values& values, CMovieMgr& manager);

    // The file's frames (an audio-only file counts its sound in output frames).
    void SetMedia(Media media);
    const Media& GetMedia() const { return m_media; }
    const Values& GetValues() const { return m_values; }
    // Reads the controls and checks them; true when the dialog may close.
    // `message` gets the refusal (empty when accepted).
    bool Check(QString* message);
    void accept() override;

    // "Save &Audio...": the chosen movie's sound written as a WAVE file
    // (CMovieMgr::SaveAudioAs) under a name the chooser gives (a save-file
    // dialog of ".wav" files); failures are told through the prompt service.
    // True when the file was written.
    bool SaveAudio();
    using AudioFileChooser = std::function<QString(const QString& suggested)>;
    void SetAudioFileChooser(AudioFileChooser chooser) { m_audioChooser = std::move(chooser); }

private:
    void Build();
    void ReadControls();
    void ShowValues();
    void Browse();

    Values m_values;
    Media m_media;
    AudioFileChooser m_audioChooser;
    bool m_limitsMovieHeight;
    double m_outputFrameRate;
    orvia::ui::CWideRichEdit* m_file = nullptr;
    QCheckBox* m_loop = nullptr;
    QCheckBox* m_ignorePauses = nullptr;
    QCheckBox* m_playToEnd = nullptr;
    QCheckBox* m_invertAlpha = nullptr;
    QCheckBox* m_extractAudio = nullptr;
    QCheckBox* m_autoTrim = nullptr;
    QCheckBox* m_preload = nullptr;
    QSpinBox* m_prefetch = nullptr;
    QComboBox* m_fieldMode = nullptr;
    QSpinBox* m_first = nullptr;
    QSpinBox* m_last = nullptr;
    QSpinBox* m_loopTo = nullptr;
};

} // namespace orvia::ui
