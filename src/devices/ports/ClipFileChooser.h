#pragma once

// IClipFileChooser: the open-file dialog a clip device shows to choose a
// clip file (the board clip player's and the audio device's Browse), run
// modally on the user-interface thread. A service; without it no file can
// be chosen.
//
// Implemented by: ui/clipdevices/ClipFileChooserDialog.h, installed at start-up

#include <QString>

namespace orvia::devices {

struct ClipFileChoice
{
    QString title;
    // Qt's filter list: "AVI Files (*.avi);;WAV Files (*.wav);;All Files (*.*)".
    QString filters;
    // The folder or file the dialog opens at.
    QString start;
    // Added to a typed name without one ("wav"); empty: none.
    QString defaultExtension;
};

class IClipFileChooser
{
public:
    virtual ~IClipFileChooser() = default;
    // The chosen file's full path; empty when the dialog was cancelled.
    virtual QString ChooseExistingFile(const ClipFileChoice& choice) = 0;
};

} // namespace orvia::devices
