#pragma once

// CTransitionHotKeyPage: the hot key and input GPI of the current scene's
// active transition, as the message page's "Transition Properties" group
// shows them: two read-only fields, "&Keyboard:" ("CTRL-SHIFT-F5", "Not
// Assigned") and "&GPI:" ("N/A" without one). "Configuration" opens the
// transition's hot-key dialog (CDlgEventHotkey); its OK gives the transition
// the key, recording ".HotKey %d" each time, and a changed GPI (the old
// input released, the new one assigned), recording ".SetGPI %d". "&Add..."
// names a new transition and "Re&name..." renames the active one, both
// through the scene's add-transition dialog; an added or renamed transition
// becomes the active one. Without a document, scene or transition the
// fields are empty and the buttons that need a transition are disabled.
// User-interface thread only.

#include <QWidget>

#include <cstdint>
#include <functional>

class CTimelineDoc;
class CTransformEvent;
class QLineEdit;
class QPushButton;

class CTransitionHotKeyPage : public QWidget
{
public:
    explicit CTransitionHotKeyPage(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CTransitionHotKeyPage() override;

    // Shows the active transition's hot key and GPI again.
    void Refresh();
    // Opens the hot-key dialog for the active transition; on OK the
    // transition takes its key and GPI and the document is modified.
    void Configure();
    // Runs the scene's add-transition dialog: a new transition, or (with
    // `rename`) the active one under a new name.
    void AddOrRename(bool rename);
    // Told after the active transition changed by Add or Rename.
    void SetOnTransitionChanged(std::function<void()> handler) { m_onChanged = std::move(handler); }

    // The text of a hot-key word: the modifiers ("CTRL", "-ALT", "-SHIFT"),
    // "-" and the key's name; "Not Assigned" without a key.
    static QString KeyText(uint32_t packedKey);

    QLineEdit* KeyboardField() const { return m_keyboard; }
    QLineEdit* GpiField() const { return m_gpi; }
    QPushButton* ConfigureButton() const { return m_configure; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RenameButton() const { return m_rename; }

private:
    CTransformEvent* ActiveTransition() const;

    CTimelineDoc* m_document; // not owned
    std::function<void()> m_onChanged;
    QLineEdit* m_keyboard = nullptr;
    QLineEdit* m_gpi = nullptr;
    QPushButton* m_configure = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_rename = nullptr;
};
