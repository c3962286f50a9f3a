#pragma once

// CPluginObjectPicker: the canvas's choice of a kind of plug-in object,
// through the "3D Primitives" dialog over the loaded object libraries.

#include "views/ports/PluginObjects.h"

namespace orvia::plugins {

class CPluginExObjManager;

class CPluginObjectPicker : public views::IPluginObjectPicker
{
public:
    explicit CPluginObjectPicker(const CPluginExObjManager& manager) : m_manager(manager) {}

    QString ChooseObjectName(QWidget* parent) override;

private:
    const CPluginExObjManager& m_manager;
};

} // namespace orvia::plugins
