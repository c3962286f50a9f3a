#pragma once

// The export's compressor chooser on the main window, installed with the
// editor's windows and removed with them.

class QWidget;

namespace orvia::app {

void InstallExportDialogs(QWidget* parent);
void RemoveExportDialogs();

} // namespace orvia::app
