#pragma once

// Texts inside playback-event records: narrow archive strings (a length
// byte, or 0xFF and a 16-bit length, or 0xFF 0xFFFF and a 32-bit length,
// then the bytes) in the Windows-1252 code page.

#include <QString>

class CArchive;

namespace orvia::events {

void WriteText(CArchive& ar, const QString& text);
QString ReadText(CArchive& ar);

} // namespace orvia::events
