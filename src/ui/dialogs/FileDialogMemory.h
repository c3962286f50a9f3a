#pragma once

// CFileDialogMemory: what the file dialog with preview remembers for the
// life of the program (a service): the Preview check box's last state, the
// folder the last picture came from, the list or detail view the operator
// last used, the background's image placement ("Center" or "Size to Fit",
// the last chosen, size to fit at start) and whether a file dialog is up
// now (the fill buttons and the automation root open no second one while
// it is). User-interface thread.

#include <QString>

namespace orvia::ui {

class CFileDialogMemory
{
public:
    bool LastPreview() const { return m_lastPreview; }
    void SetLastPreview(bool on) { m_lastPreview = on; }
    const QString& LastPictureFolder() const { return m_lastPictureFolder; }
    void SetLastPictureFolder(const QString& folder) { m_lastPictureFolder = folder; }
    // The file list shows details (else the plain list, at start).
    bool DetailView() const { return m_detailView; }
    void SetDetailView(bool on) { m_detailView = on; }
    // The background placement: centred (else sized to fit).
    bool PlacementCentre() const { return m_placementCentre; }
    void SetPlacementCentre(bool centre) { m_placementCentre = centre; }
    bool IsDialogOpen() const { return m_dialogOpen; }
    void SetDialogOpen(bool open) { m_dialogOpen = open; }

private:
    bool m_lastPreview = false;
    QString m_lastPictureFolder;
    bool m_detailView = false;
    bool m_dialogOpen = false;
    bool m_placementCentre = false;
};

} // namespace orvia::ui
