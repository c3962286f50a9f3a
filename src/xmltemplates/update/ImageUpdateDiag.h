#pragma once

// CImageUpdateDiag: the "Images" page: the 2D images of the scene shown in
// Alt+T, each by its file; Apply loads the new files into the images, warns
// of the pictures that could not be found and enables the scene's
// templates again.

#include "xmltemplates/update/FileUpdateDiag.h"

namespace orvia::xmltemplates {

class CImageUpdateDiag : public CFileUpdateDiag
{
public:
    explicit CImageUpdateDiag(CTimelineDoc* document);

    void CollectEntries() override;
    void ApplyUpdates() override;
    // Images the last apply loaded.
    int LoadedCount() const { return m_loaded; }
    // The last apply showed the warning of pictures not found.
    bool ReportedMissing() const { return m_reported; }

private:
    int m_loaded = 0;
    bool m_reported = false;
};

} // namespace orvia::xmltemplates
