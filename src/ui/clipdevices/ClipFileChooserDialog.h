#pragma once

// CClipFileChooserDialog: the clip devices' open-file dialog
// (devices/ports/ClipFileChooser.h): an existing file, the folder left as
// it was, read-only files hidden. User-interface thread only.

#include "devices/ports/ClipFileChooser.h"

class CClipFileChooserDialog final : public orvia::devices::IClipFileChooser
{
public:
    QString ChooseExistingFile(const orvia::devices::ClipFileChoice& choice) override;
};
