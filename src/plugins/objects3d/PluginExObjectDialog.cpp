// The plug-in object's parameter dialog: the library makes it for the
// property page through a dialog interface the object keeps.

#include "plugins/objects3d/PluginExObject.h"

#include "plugins/objects3d/PluginExDialogInterface.h"
#include "plugins/objects3d/PluginExInfoItem.h"

#include <QWidget>

namespace orvia::plugins {

CPluginExDialogInterface* CPluginExObject::GetDialogInterface() const
{
    return dialogInterface ? CPluginExDialogInterface::FromInterface(dialogInterface) : nullptr;
}

QWidget* CPluginExObject::GetParamDialog(QWidget* parent)
{
    if (CPluginExDialogInterface* current = GetDialogInterface(); current) {
        if (parameterDialog && current->GetDialogParent() == parent && m_library) {
            parameterDialog = m_library->GetParamDialog(current);
            return static_cast<QWidget*>(parameterDialog);
        }
        // The library's earlier dialog may still call it: kept, refused.
        current->Retire();
        dialogInterface = nullptr;
    }
    if (!m_library)
        return static_cast<QWidget*>(parameterDialog);
    m_dialogInterfaces.push_back(std::make_unique<CPluginExDialogInterface>(parent, *this));
    dialogInterface = m_dialogInterfaces.back().get();
    parameterDialog = m_library->GetParamDialog(dialogInterface);
    return static_cast<QWidget*>(parameterDialog);
}

} // namespace orvia::plugins
