#pragma once

// CMacroShortCuts: "Macro Short Cuts", the dialog in which the operator
// picks the selected macro's hot key ("Hot &Key") and icon colour ("&Icon":
// "<none>", then "Yellow" ... "Gray"); "&Apply" accepts. Made once by the
// shot box and shown modally by its short-cuts command; choosing an icon
// tells the shot box at once (its selected macro changed).

#include <QDialog>

#include <cstdint>

class QListWidget;

namespace orvia::macros {

class CMacroHotKeyCtrl;
class CMacroShotBox;

class CMacroShortCuts : public QDialog
{
public:
    explicit CMacroShortCuts(CMacroShotBox* shotBox, QWidget* parent = nullptr);

    // Null once the shot box is gone.
    void SetShotBox(CMacroShotBox* shotBox);
    void SetHotKey(uint16_t virtualKey, uint16_t modifiers);
    void GetHotKey(uint16_t* virtualKey, uint16_t* modifiers) const;
    // Selects the icon (index 0 when out of range) or clears the selection.
    bool SelectIcon(int32_t index, bool select);
    int32_t SelectedIcon() const;
    QListWidget* IconList() const { return m_icons; }
    CMacroHotKeyCtrl* HotKeyControl() const { return m_hotKey; }

private:
    void FillIcons();
    void OnIconChosen();

    CMacroShotBox* m_shotBox;
    CMacroHotKeyCtrl* m_hotKey;
    QListWidget* m_icons;
    bool m_filling = true;
};

// The icon list's text of an icon index: "<none>" for 0, the colour's name
// with a capital first letter otherwise, empty without a name.
QString ShortCutIconText(int32_t index);

} // namespace orvia::macros
