#pragma once

// CMessageBoxPresenter: the prompt service's presenter when there is a
// display. Each prompt is a modal QMessageBox that stays on top of every
// window, with the prompt's icon, buttons, default button and check box; the
// button pressed is the answer (Escape or closing the box gives the set's
// cancelling answer).
//
// While a box is up the canvas view's render context is lent out: the
// context lender lets go of it when it is current on this thread and takes
// it back when the box has closed, so that nothing else draws into the view
// from inside the box's loop with a context the view thinks it holds.
//
// The "Animation Ready" prompt opens where it was last closed: section
// "PromptPosition", "X" and "Y" (screen coordinates of its upper left
// corner), written when it closes; a remembered position that would put the
// box partly off the screen is ignored and the box keeps its own place.
//
// User-interface thread only (the prompt service calls it there).

#include "platform/prompt/PromptPresenter.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <map>

class QMessageBox;
class QWidget;

namespace orvia::ui {

class CMessageBoxPresenter final : public orvia::PromptPresenter
{
public:
    // Lends the canvas view's render context for the time a box is up.
    struct ContextLender
    {
        // Lets go of the context; true when it was current and is now released.
        std::function<bool()> release;
        // Makes it current again (only called after release answered true).
        std::function<void()> restore;
    };

    // Boxes are made with `parent` (may be null) as their owner.
    explicit CMessageBoxPresenter(QWidget* parent, ContextLender lender = {});

    int32_t Present(const orvia::PromptRecord& prompt) override;
    void Dismiss(uint64_t promptId, int32_t answer) override;

    // Called with each box just before it runs (tests play the operator here).
    void SetShownHook(std::function<void(QMessageBox&, const orvia::PromptRecord&)> hook)
    {
        m_shownHook = std::move(hook);
    }

    // The prompt whose place is remembered.
    static bool IsPositionedPrompt(const QString& text);
    // Where a box of `size` opens when its own place is `own`: the
    // remembered place when it keeps the box on `screen`, else `own`.
    static QPoint RememberedPosition(const QPoint& own, const QSize& size, const QRect& screen);
    static void StorePosition(const QPoint& topLeft);

private:
    QPointer<QWidget> m_parent;
    ContextLender m_lender;
    std::function<void(QMessageBox&, const orvia::PromptRecord&)> m_shownHook;
    // The boxes on screen by prompt id (nested prompts each have one), and
    // the answers their openers closed them with.
    std::map<uint64_t, QPointer<QMessageBox>> m_open;
    std::map<uint64_t, int32_t> m_dismissed;
};

} // namespace orvia::ui
