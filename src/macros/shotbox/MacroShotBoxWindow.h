#pragma once

// CMacroShotBoxWindow: the one macro shot box of the program in its
// "Macros" child window, made by CreateShotBox, and the macro items of the
// main window's Window menu (ui::IShotBoxDisplay): the shot box shown or
// hidden, the second display option, macros switched on and off.

#include "ui/ports/ShotBoxDisplay.h"

#include <QPointer>

#include <cstdint>

class QMdiArea;

namespace orvia::macros {

class CMacroHost;
class CMacroShotBox;
class CMacroShotBoxFrame;

class CMacroShotBoxWindow : public ui::IShotBoxDisplay
{
public:
    explicit CMacroShotBoxWindow(CMacroHost& host);
    ~CMacroShotBoxWindow() override;
    CMacroShotBoxWindow(const CMacroShotBoxWindow&) = delete;
    CMacroShotBoxWindow& operator=(const CMacroShotBoxWindow&) = delete;

    // Where the window goes; null: a window of its own, never shown.
    void SetFrameArea(QMdiArea* area);
    // Makes the shot box (hidden) and registers every open macro document
    // with its catalogue: 0, or kMacroOutOfMemory when it cannot be made.
    int32_t CreateShotBox();
    CMacroShotBox* ShotBox() const;
    // The shot box and its window go (shutdown).
    void DestroyShotBox();

    // ---- ui::IShotBoxDisplay ----
    bool IsMacroEngineAvailable() const override;
    bool IsShotBoxShown() const override;
    void ShowShotBox(bool show) override;
    bool GetSecondDisplayOption() const override { return m_secondDisplay; }
    void SetSecondDisplayOption(bool on) override { m_secondDisplay = on; }
    bool AreMacrosEnabled() const override;
    void SetMacrosEnabled(bool on) override;
    bool MayCloseProgram() override;
    void SaveShotBoxLayout() override;
    void ReloadShotBoxLayout() override;

private:
    CMacroHost& m_host;
    QPointer<QMdiArea> m_area;
    QPointer<CMacroShotBoxFrame> m_frame;
    bool m_secondDisplay = false;
};

} // namespace orvia::macros
