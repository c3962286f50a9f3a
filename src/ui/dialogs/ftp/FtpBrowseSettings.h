#pragma once

// What the FTP browse dialogs share: their caption, and the "Show Files"
// setting they read at the start and write on OK.

#include <QString>

class QCheckBox;
class QDialog;
class QTreeWidget;
class QVBoxLayout;

namespace ftpbrowse {

extern const char* const kCaption;

bool ReadShowFiles();
void WriteShowFiles(bool showFiles);

// The dialog's tree above the "Show Files" box, OK and Cancel.
QCheckBox* LayOut(QDialog* dialog, QTreeWidget* tree);

} // namespace ftpbrowse
