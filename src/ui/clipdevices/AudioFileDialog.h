#pragma once

// CAudioFileDialog: the audio device's open-file dialog (a file that must
// exist, read-only hidden, our own dialog on every desktop). Where no
// operator can answer it (headless, the modal suppressor on, another
// thread) it is not shown and answers empty, as a cancel does.

#include "devices/ports/SoundFileChooser.h"

namespace orvia::ui {

class CAudioFileDialog final : public devices::ISoundFileChooser
{
public:
    QString ChooseSoundFile(const devices::SoundFileRequest& request) override;
};

} // namespace orvia::ui
