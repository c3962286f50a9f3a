#pragma once

// IStillStoreImport: the still store's FTP import dialog, run modally over
// the canvas view by the main window's "Import from "Import from &Quantel" (commandStill Store" (command
// ID_IMPORT_FROM_STILL_STORE): the operator picks a still on the store's
// server and it comes into the canvas.
//
// A service of the still-store subsystem; without it the
// command does nothing but log that the import is not there.
//
// Implemented by: ui/clipdevices/StillStoreImportRunner.h, installed at start-up

class CMfcglView;

namespace orvia::ui {

class IStillStoreImport
{
public:
    virtual ~IStillStoreImport() = default;
    // Runs the dialog modally with `view` as its canvas (null: no canvas
    // view); the dialog's result.
    virtual int RunFtpImport(CMfcglView* view) = 0;
};

} // namespace orvia::ui
