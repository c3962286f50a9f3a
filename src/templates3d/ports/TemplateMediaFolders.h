#pragma once

// ITemplateMediaFolders: where the application keeps the media that rich
// text may embed in a 3D template: the folder of a media category
// ("IMAGES" for pictures and flip books, "MOVIES" for movies). The
// application installs it at start-up; without it no media can be embedded.

#include <QString>

namespace orvia {

class ITemplateMediaFolders
{
public:
    virtual ~ITemplateMediaFolders() = default;
    // The category's folder; empty when there is none.
    virtual QString GetMediaFolder(const QString& category) const = 0;
};

} // namespace orvia
