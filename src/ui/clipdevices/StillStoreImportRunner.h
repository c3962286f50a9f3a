#pragma once

// CStillStoreImportRunner: the still store's import service: runs the
// still import dialog modally over the main window for the canvas view the
// main window's "Import from &Still Store" hands it. Installed at start-up.

#include "ui/ports/StillStoreImport.h"

class QWidget;

class CStillStoreImportRunner final : public orvia::ui::IStillStoreImport
{
public:
    // `parent`: the window the dialog is modal over (may be null).
    explicit CStillStoreImportRunner(QWidget* parent = nullptr) : m_parent(parent) {}

    int RunFtpImport(CMfcglView* view) override;

private:
    QWidget* m_parent;
};
