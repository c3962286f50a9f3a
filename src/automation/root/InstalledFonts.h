#pragma once

// CInstalledFonts: the font files a script added with InstallFont. They
// join the process's Fontconfig configuration as application fonts, for
// this run of the program only (nothing is installed for the system or
// the user). Fontconfig cannot take one application font away, so
// removing one empties the application fonts and adds the others again.
// The application installs one as a service; calls come on the
// user-interface thread.
//
// FaceStyles answers the font objects' face look-up: the styles the system
// offers under one face name, as the font enumeration of the text model
// lists them, one entry per style and character set.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::automation {

// One style of a face in one Windows character set.
struct InstalledFaceStyle
{
    std::string style;   // UTF-8, as the font names it ("Bold Italic")
    int32_t weight = 400; // 100 to 1000
    bool italic = false;  // italic or oblique
    uint8_t charSet = 0;  // the Windows character-set code
};

class CInstalledFonts
{
public:
    // The character set of a face that covers none of the language pages:
    // a symbol or pi font.
    static constexpr uint8_t kSymbolCharSet = 2;

    // The styles of the face named exactly `face` (UTF-8, letter case
    // counted): the system's fonts and those added with Install. A style
    // is listed once for each character set whose language the font
    // covers, the Western set last; the styles of a face's narrow or light
    // members come before its regular-width ones. Empty when no font has
    // that face name.
    static std::vector<InstalledFaceStyle> FaceStyles(const std::string& face);

    // The number of fonts (faces) the file adds; 0 when it holds none or
    // cannot be added.
    int32_t Install(const QString& path);
    // True when the file was one of those added.
    bool Uninstall(const QString& path);

private:
    std::vector<QString> m_files;
};

inline CInstalledFonts* InstalledFonts()
{
    return Service<CInstalledFonts>();
}

} // namespace orvia::automation
