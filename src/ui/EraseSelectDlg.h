#pragma once

// CEraseSelectDlg: the erase dialog ("Erase") of the canvas document's
// Erase command: what to erase (this 2D text window, all of them, the
// scene, or the frame buffers) and which parts (the "2D Text" group: text,
// templates, background; the "Scene" group: objects, background). It opens
// with the document's last choice (orvia::CEraseSelection, which holds the
// rules of the choices and the check boxes: the dialog shows it and hands
// it every click) at the point it is given, kept on the screen. The
// document reads the selection back when the dialog is confirmed.
// User-interface thread only.

#include "document/ports/DocumentChoices.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QRadioButton;

class CEraseSelectDlg : public QDialog
{
public:
    // `position`: the screen point the dialog's top left goes to (null for
    // none: the window system places it).
    CEraseSelectDlg(const orvia::EraseDialogSetup& setup, QPoint position, QWidget* parent = nullptr);

    // Where a dialog of `size` wanted at `wanted` goes on `screen`: nowhere
    // when the point is not inside the screen (left and top from 1 to below
    // its width and height); else there, pulled back left or up so that it
    // ends at the screen's right or bottom edge.
    static std::optional<QPoint> PlaceOnScreen(QPoint wanted, QSize size, const QRect& screen);

    const orvia::CEraseSelection& Selection() const { return m_selection; }

    // The controls, for the operator's clicks in tests.
    QRadioButton* ModeButton(int32_t mode) const;
    QGroupBox* TextGroupBox() const { return m_textGroup; }
    QGroupBox* SceneGroupBox() const { return m_sceneGroup; }
    QCheckBox* TextBox() const { return m_text; }
    QCheckBox* TemplatesBox() const { return m_templates; }
    QCheckBox* TextBackgroundBox() const { return m_textBackground; }
    QCheckBox* ObjectsBox() const { return m_objects; }
    QCheckBox* TimersBox() const { return m_timers; }
    QCheckBox* SceneBackgroundBox() const { return m_sceneBackground; }

private:
    static constexpr size_t kModes = 5;

    void BuildModes(const orvia::EraseDialogSetup& setup);
    QGroupBox* BuildTextGroup();
    QGroupBox* BuildSceneGroup();
    void MoveTo(QPoint position);
    // The widgets show the selection (its mode, its boxes, the group its
    // mode works with enabled).
    void ShowSelection();
    void OnModeClicked(int32_t mode);
    template <class Change>
    void OnBoxClicked(Change change);

    orvia::CEraseSelection m_selection;
    std::array<QRadioButton*, kModes> m_modes{};
    QGroupBox* m_textGroup = nullptr;
    QGroupBox* m_sceneGroup = nullptr;
    QCheckBox* m_text = nullptr;
    QCheckBox* m_templates = nullptr;
    QCheckBox* m_textBackground = nullptr;
    QCheckBox* m_objects = nullptr;
    QCheckBox* m_timers = nullptr;
    QCheckBox* m_sceneBackground = nullptr;
};
