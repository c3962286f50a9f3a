#pragma once

// CFontDlgBar: the font bar ("Font Selection", bar name "Font Tools"), made
// for the main window by CFontDlgBarMaker (the window's ui/ports/FontBar.h
// service). It carries the font box: the families of the system's font
// table, in the font database's order, listed again when the system's
// fonts change. The colours of the colour keys are the main frame's palette
// set (CMainFrame::GetPalettes).
//
// User-interface thread only.

#include <QStringList>
#include <QToolBar>

class QComboBox;

namespace orvia::ui {

class CFontDlgBar : public QToolBar
{
public:
    explicit CFontDlgBar(QWidget* owner);

    QComboBox* FontBox() const { return m_fontBox; }
    // The texts of the font box's items, in list order.
    QStringList FontNames() const;
    // Lists the font families again; the face shown stays when it is still there.
    void RefreshFonts();

private:
    QComboBox* m_fontBox = nullptr;
};

} // namespace orvia::ui
