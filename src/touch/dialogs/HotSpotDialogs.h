#pragma once

// CHotSpotDialogs: the main frame's one hot-spot dialog as the rest of the
// program reaches it, installed at start-up before the main window is made:
//   - made hidden with the main window (ui::IFrameHotSpotDialog);
//   - shown on the message page's scene by "Config HotSpots" and kept on
//     the page's scene while visible (ui::ISceneTransitionTools);
//   - whether it is shown, which the scenes' render passes ask to draw hot
//     spots, from any thread (IHotSpotDialog);
//   - the canvas view's marquee while the Bounds button is down
//     (views::IHotSpotMarquee).

#include "scene/ports/SceneEditorServices.h"
#include "touch/dialogs/HotSpotDlg.h"
#include "ui/ports/FrameHotSpotDialog.h"
#include "ui/ports/SceneTransitionTools.h"
#include "views/ports/HotSpotMarquee.h"

#include <QPointer>

#include <atomic>

namespace orvia::touch {

class CHotSpotDialogs final : public IHotSpotDialog,
                              public ui::IFrameHotSpotDialog,
                              public ui::ISceneTransitionTools,
                              public views::IHotSpotMarquee
{
public:
    // `hooks` go to the dialog; its shown flag is this object's own.
    explicit CHotSpotDialogs(CHotSpotDlg::Hooks hooks);
    ~CHotSpotDialogs() override;
    CHotSpotDialogs(const CHotSpotDialogs&) = delete;
    CHotSpotDialogs& operator=(const CHotSpotDialogs&) = delete;

    // The dialog, null until made.
    CHotSpotDlg* Dialog() const { return m_dialog; }

    // IHotSpotDialog.
    bool IsShown() const override { return m_shown.load(std::memory_order_acquire); }
    // ui::IFrameHotSpotDialog.
    bool CreateHotSpotDialog(QWidget* owner) override;
    // ui::ISceneTransitionTools.
    void ShowHotSpots(CSceneGraph& scene) override;
    void FollowScene(CSceneGraph& scene) override;
    // views::IHotSpotMarquee.
    bool IsEditingHotSpots() const override;
    void DefineHotSpot(const QPoint& start, const QPoint& end, int32_t viewportWidth,
                       int32_t viewportHeight) override;

private:
    CHotSpotDlg* EnsureDialog();

    CHotSpotDlg::Hooks m_hooks;
    QPointer<QWidget> m_owner;
    QPointer<CHotSpotDlg> m_dialog;
    std::atomic<bool> m_shown{false}; // read by the play threads
};

} // namespace orvia::touch
