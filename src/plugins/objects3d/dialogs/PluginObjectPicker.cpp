#include "plugins/objects3d/dialogs/PluginObjectPicker.h"

#include "plugins/objects3d/PluginExInfoItem.h"
#include "plugins/objects3d/dialogs/PluginObjectDlg.h"

namespace orvia::plugins {

QString CPluginObjectPicker::ChooseObjectName(QWidget* parent)
{
    CPluginObjectDlg dialog(parent, m_manager);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetChosenLibrary())
        return QString();
    return dialog.GetChosenLibrary()->GetObjectName();
}

} // namespace orvia::plugins
