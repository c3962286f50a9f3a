#pragma once

// CFontStyleDrops: the drags and drops of a font style list. A style is
// dragged as "OrviaFont" (its record for as long as the drag lasts, only
// while its typeface is installed). The list takes styles dragged from
// another browser window (each stored as a new style of this window's
// database; an RGB font style with a copy of its characters) and legacy
// font files ("OrviaVaranox": each file that translates becomes a style
// with a new GUID, which the properties window's style takes).

#include "assetdb/BrowserRecords.h"
#include "platform/messaging/MessageReceiver.h"

#include <QString>

#include <cstdint>
#include <memory>

class QMimeData;
class QWidget;

namespace orvia::views {
class CBrowserDropTarget;
}

namespace orvia::assetbrowser {

class CBrowserDoc;

// The open browser document whose style list holds `style` (the record a
// drag names lives in its window's list); null when none does.
CBrowserDoc* DocumentHoldingStyle(const assetdb::FontStyleRecord* style);

class CFontStyleDrops
{
public:
    CFontStyleDrops(CBrowserDoc* document, QWidget* view);
    ~CFontStyleDrops();
    CFontStyleDrops(const CFontStyleDrops&) = delete;
    CFontStyleDrops& operator=(const CFontStyleDrops&) = delete;

    // Takes the drops of `window` (the list's viewport).
    void RegisterDropTarget(QWidget* window);
    views::CBrowserDropTarget* DropTarget() const { return m_dropTarget.get(); }

    // The data of a drag of the style (null: a style that is not there
    // is not dragged).
    QMimeData* DragData(const assetdb::FontStyleRecord& style) const;
    // A style of another window becomes a new style of this one; false
    // when nothing was stored.
    bool AddDroppedStyle(const assetdb::FontStyleRecord& style);
    // A legacy font file becomes a new style; false when it does not
    // translate (the reason is logged) or nothing was stored.
    bool ImportVaranoxFont(const QString& path);

private:
    intptr_t OnMessage(uint32_t message, std::unique_ptr<MessagePayload> payload);

    CBrowserDoc* m_document;
    QWidget* m_view;
    std::unique_ptr<views::CBrowserDropTarget> m_dropTarget;
    MessageReceiver m_receiver;
};

} // namespace orvia::assetbrowser
