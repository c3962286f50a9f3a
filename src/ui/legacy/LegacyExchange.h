#pragma once

// CLegacyExchange: the commands of the legacy character generator Varanox!:
//
// ExportToVaranox ("Export To Varanox!"): the export dialog; after Export
// the canvas is written (as a text message through the canvas view, or as
// an RGB still through the main frame), reported in the status bar when
// saved locally, uploaded when FTP is on, and, when local save is off,
// deleted from the temporary folder after the upload.
//
// ImportFromVaranox ("Import from Varanox!"): a fetch request built from the
// "VNXFTPSaveOptions" settings goes to the main window
// (UWM_LEGACY_FETCH_REQUEST); each message fetched is then read into the
// canvas through the legacy font set and the canvas view.
//
// ServeFetchRequest (ILegacyFetch, installed at start-up): the main
// window's checks of a request, then the fetch or the pick on the machine
// by an export dialog that is never shown, quiet.

#include "mainframe/ports/LegacyFetch.h"

#include <QString>

class CMfcglView;
class QWidget;

namespace orvia::ui {

class CRGBFTPSaveDialog;

class CLegacyExchange : public ILegacyFetch
{
public:
    static bool ExportToVaranox(QWidget* parent, CMfcglView* view);
    // The export after the dialog closed with Export.
    static bool RunExport(CRGBFTPSaveDialog& dialog, CMfcglView* view);
    static bool ImportFromVaranox(QWidget* parent, CMfcglView* view);
    // The request of the "VNXFTPSaveOptions" settings (the stored password
    // revealed).
    static VnxFetchRequest FetchRequestFromSettings();

    intptr_t ServeFetchRequest(VnxFetchRequest& request) override;
};

} // namespace orvia::ui
