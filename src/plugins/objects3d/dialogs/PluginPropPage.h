#pragma once

// CPluginPropPage: "3D Primitive", the properties window's page of the
// selected plug-in object. It shows the object's library dialog 20 pixels
// below its top, with "Immediate Mode" below the dialog (the object draws
// through the library's calls each time instead of a built mesh); for any
// other node, "The selected node is not a 3D Primitive.". The library's
// dialog belongs to the library: the page places, shows and hides it.
//
// User-interface thread only; the primitive is not owned.

#include "ui/ports/PluginPropertyPages.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace orvia::plugins {

class CPluginExObject;

class CPluginPropPage : public QWidget, public ui::IPluginPropertyPage
{
public:
    static constexpr int kDialogTop = 20;
    static constexpr int kImmediateLeft = 20;
    static inline const QString kNotAPrimitiveText = QStringLiteral("The selected node is not a 3D Primitive.");

    explicit CPluginPropPage(QWidget* parent = nullptr);

    // IPluginPropertyPage
    QWidget* GetPageWidget() override { return this; }
    void SetObject(CPrimitive* primitive) override;

    // Lays the page out for the object; true when a library dialog shows.
    bool LayOut();
    QWidget* GetShownDialog() const { return m_dialog; }
    QLabel* GetNotice() const { return m_notice; }
    QCheckBox* GetImmediateBox() const { return m_immediate; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CPluginExObject* ShownObject() const;
    void OnImmediateClicked(bool on);

    CPrimitive* m_object = nullptr;
    QWidget* m_dialog = nullptr;
    QLabel* m_notice = nullptr;
    QCheckBox* m_immediate = nullptr;
};

} // namespace orvia::plugins
