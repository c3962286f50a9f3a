#pragma once

// IForwardedViewMessages: the canvas view's handlers of the messages the
// main frame passes on to it unchanged (number, wParam, lParam and what the
// sender attached): the template bar's values applied to the edited field
// (UWM_SET_FIELD_TEXT), the squeeze and expand steps of a text window's
// words and rows (UWM_SQUEEZE_WORD_LEFT, UWM_SQUEEZE_WORD_RIGHT,
// UWM_EXPAND_ROW, UWM_SQUEEZE_ROW), the movie, bitmap, 3D-template text and
// texture updates by object name (UWM_UPDATE_MOVIE_BY_NAME, UWM_UPDATE_BITMAP,
// UWM_SET_TEMPLATE_TEXT, UWM_UPDATE_TEXTURE), the template-update request
// (UWM_UPDATE_OBJECT) and the template-update entry
// (UWM_TEMPLATE_UPDATE_ENTRY). The view keeps the order the main frame keeps
// (its frame is brought forward first for all but the last two) and hands
// each message to the handler with its render context current. The re-sort
// of a text window's rows (UWM_SORT_TEXT_ROWS) and the template bar's
// refresh (UWM_REFRESH_TEXT_EDITING) the view serves itself.
//
// A service of the subsystems that edit text windows, templates and media
// objects through the view; without it the view serves none
// of these messages and answers 0.
//
// Implemented by: src/app/DataTargetUpdateQueue.h, installed at start-up

#include "platform/messaging/MessagePayload.h"

#include <cstdint>

class CMfcglView;

namespace orvia::views {

class IForwardedViewMessages
{
public:
    virtual ~IForwardedViewMessages() = default;
    // The result the message's sender gets back.
    virtual intptr_t OnViewMessage(CMfcglView& view, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                   MessagePayload* payload) = 0;
};

} // namespace orvia::views
