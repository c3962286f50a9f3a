#pragma once

// A network target: a response or a playback event that names a transition
// on another machine, written as two backslashes and the host (with an
// optional ":" and port), then the frame buffer ("FB%d" or "FBALL"), the
// message and the transition, each in double quotes:
//   \\studio-b:5001"FB1""Headlines""Flash In"
// The text splits at every backslash and every double quote, empty pieces
// dropped; a target has exactly four pieces: host, frame buffer, message,
// transition.

#include <QString>
#include <QStringList>

namespace orvia::transitions {

// Whether the text splits into exactly the four pieces of a target.
bool IsNetworkTarget(const QString& target);
// The four pieces into `pieces` when the text is a target; false (and
// `pieces` untouched) otherwise.
bool ParseNetworkTarget(const QString& target, QStringList& pieces);

} // namespace orvia::transitions
