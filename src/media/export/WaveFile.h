#pragma once

// A movie's sound saved as a RIFF/WAVE file: 16-bit PCM in two channels at
// the sound's own sample rate, the form the movie export writes sound in. A
// mono sound goes to both channels; of more channels the first two are
// kept. The file appears whole or not at all (written beside the target and
// renamed over it), so a failed save leaves an older file as it was.

#include <QString>

namespace orvia {

class CAudioBlock;

// False (with the reason in `error`) when the block is empty or the file
// cannot be written.
bool WriteWaveFile(const QString& path, const CAudioBlock& block, QString* error);

} // namespace orvia
