#pragma once

// CInstalledFonts: the font files a script added with InstallFont. They
// join the process's Fontconfig configuration as application fonts, for
// this run of the program only (nothing is installed for the system or
// the user). Fontconfig cannot take one application font away, so
// removing one empties the application fonts and adds the others again.
// The application installs one as a service; calls come on the
// user-interface thread.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::automation {

class CInstalledFonts
{
public:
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
