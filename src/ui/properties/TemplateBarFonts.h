#pragma once

// The fonts the template bars take from outside: "Set" takes the open style
// document's font and effects (the properties window's current style), else
// the canvas document's current ones; a font style dragged out of a browser
// window onto a bar's font sample is taken the same way as "Set" takes its
// font. User-interface thread only.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstdint>
#include <functional>
#include <memory>

class CMfcglView;
class QWidget;

namespace orvia {
class MessagePayload;
class MessageReceiver;
namespace views {
class CBrowserDropTarget;
}
} // namespace orvia

namespace orvia::ui {

// The font "Set" gives a bar: the style document's when one is open, else
// the view's document's current text font. False (both left) with neither.
bool TemplateBarSetFont(const CMfcglView* view, LOGFONTA& font, EFFPAR& effects);

// The font-style drop target of a bar's sample.
class CTemplateBarFontDrop
{
public:
    using Taken = std::function<void(const LOGFONTA&, const EFFPAR&)>;

    // Takes the drops of `sample`; `taken` runs with the dropped style's
    // font and effects.
    CTemplateBarFontDrop(QWidget& sample, Taken taken);
    ~CTemplateBarFontDrop();
    CTemplateBarFontDrop(const CTemplateBarFontDrop&) = delete;
    CTemplateBarFontDrop& operator=(const CTemplateBarFontDrop&) = delete;

    views::CBrowserDropTarget* Target() const { return m_target.get(); }

private:
    intptr_t OnDropMessage(uint32_t message, std::unique_ptr<MessagePayload> payload);

    Taken m_taken;
    std::unique_ptr<MessageReceiver> m_receiver;
    std::unique_ptr<views::CBrowserDropTarget> m_target;
};

} // namespace orvia::ui
