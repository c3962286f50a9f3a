#pragma once

// ISoundFileChooser: the open-file dialog the audio device browses for a
// sound with: its title, filter, default extension and the folder it opens
// in; the chosen path, or empty when cancelled (or when no operator can
// answer it).
//
// Implemented by: orvia::ui::CAudioFileDialog (src/ui/clipdevices/AudioFileDialog.h)

#include <QString>

namespace orvia::devices {

struct SoundFileRequest
{
    QString title;
    QString filter;
    QString defaultExtension;
    QString folder;
};

class ISoundFileChooser
{
public:
    virtual ~ISoundFileChooser() = default;
    virtual QString ChooseSoundFile(const SoundFileRequest& request) = 0;
};

} // namespace orvia::devices
