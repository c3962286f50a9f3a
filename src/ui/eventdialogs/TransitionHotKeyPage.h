#pragma once

// CTransitionHotKeyPage: the "Transition" page of the properties window. It
// shows the hot key and the input GPI of the current scene's active
// transition ("'%s' Properties") in two read-only fields, "&Keyboard:" and
// "&GPI:", and its "Configuration" button opens the transition's hot-key
// dialog (CDlgEventHotkey), whose result it gives the transition. "&Add..."
// names a new transition and "Re&name..." renames the active one, both
// through the scene's add-transition dialog; an added or renamed transition
// becomes the active one. Without a document, scene or transition the
// fields are empty and the buttons that need a transition are disabled.
// The page is a view of the document: while it is shown every change the
// document announces shows the active transition again. User-interface
// thread only.

#include "document/ports/DocumentView.h"

#include <QWidget>

class CDlgEventHotkey;
class CTimelineDoc;
class CTransformEvent;
class QGroupBox;
class QLineEdit;
class QPushButton;

class CTransitionHotKeyPage : public QWidget, public orvia::IDocumentView
{
public:
    explicit CTransitionHotKeyPage(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CTransitionHotKeyPage() override;

    // ---- orvia::IDocumentView ----
    void OnUpdate(orvia::IDocumentView* sender, uint32_t hint, void* object) override;

    // Shows the active transition's hot key and GPI again.
    void Refresh();
    // Opens the hot-key dialog for the active transition; on OK the
    // transition takes its key and GPI and the document is modified.
    void Configure();
    // Runs the scene's add-transition dialog: a new transition, or (with
    // `rename`) the active one under a new name.
    void AddOrRename(bool rename);

    // The text of a packed hot key ("Ctrl+Shift+F5"); "None" without a key.
    static QString KeyText(uint32_t packedKey);

    QGroupBox* Group() const { return m_group; }
    QLineEdit* KeyboardField() const { return m_keyboard; }
    QLineEdit* GpiField() const { return m_gpi; }
    QPushButton* ConfigureButton() const { return m_configure; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RenameButton() const { return m_rename; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CTransformEvent* ActiveTransition() const;

    CTimelineDoc* m_document; // not owned
    QGroupBox* m_group = nullptr;
    QLineEdit* m_keyboard = nullptr;
    QLineEdit* m_gpi = nullptr;
    QPushButton* m_configure = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_rename = nullptr;
};
