#pragma once

// CPluginObjectDlg: "3D Primitives", the picker of the object libraries'
// kinds of 3D object: one 64 x 64 icon per library (its thumbnail, magenta
// transparent) under its object name. OK or a double click chooses the
// selected library; Cancel chooses none.

#include <QDialog>

class QListWidget;

namespace orvia::plugins {

class CPluginExInfoItem;
class CPluginExObjManager;

class CPluginObjectDlg : public QDialog
{
public:
    CPluginObjectDlg(QWidget* parent, const CPluginExObjManager& manager);

    // The library chosen when the dialog ended; null after Cancel, or when
    // nothing was selected.
    CPluginExInfoItem* GetChosenLibrary() const { return m_chosen; }
    QListWidget* GetList() const { return m_list; }

    void accept() override;
    void reject() override;

private:
    void FillObjectList(const CPluginExObjManager& manager);

    const CPluginExObjManager* m_manager = nullptr;
    QListWidget* m_list = nullptr;
    CPluginExInfoItem* m_chosen = nullptr;
};

} // namespace orvia::plugins
