#pragma once

// IMainFramePlugins: the plug-ins as the main frame reaches them.
//
// - FireDBLink offers a data-link update of a scene that is not the canvas
//   document's current one to every plug-in with a data-link handler, in
//   list order: S_OK at the first that takes it (then the main frame updates
//   no object of the scene), E_FAIL when none does.
// - ReadPluginMessage hands a message file that belongs to a plug-in to the
//   loaded plug-in of `progId`: 0 when the plug-in read it, -1 when its read
//   failed, -2 when no loaded plug-in has that ProgID.
// - FireVLAdpInsert hands every plug-in the insert record of a remote
//   command (the device values of V 8): word 0 the frame buffer, word 1 the
//   command's count, words 2 to 5 its four numbers, word 6 the number n of
//   values, words 7 to 6 + n the values, the rest 0.
// - NotifyCanvasSize runs every plug-in's "OnCanvasSize" (no arguments), in
//   list order, after the canvas size changed.
//
// The plug-in host implements it and installs it as a service; without it
// no plug-in takes an update, every plug-in message is answered -2 and
// insert records go nowhere.
//
// Implemented by: the plug-in host (src/plugins/host/PluginHost.h)

#include "platform/dispatch/HResult.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvia {

class IMainFramePlugins
{
public:
    static constexpr int32_t kMessageRead = 0;
    static constexpr int32_t kMessageNotRead = -1;
    static constexpr int32_t kNoPluginForMessage = -2;

    static constexpr size_t kInsertRecordWords = 262;
    static constexpr size_t kInsertFirstValue = 7;
    static constexpr size_t kInsertMostValues = kInsertRecordWords - kInsertFirstValue;
    using InsertRecord = std::array<int32_t, kInsertRecordWords>;

    virtual ~IMainFramePlugins() = default;
    virtual HRESULT FireDBLink(int32_t frameBuffer, int32_t value) = 0;
    virtual int32_t ReadPluginMessage(const QString& progId, const QString& path) = 0;
    virtual void FireVLAdpInsert(const InsertRecord& record) = 0;
    virtual void NotifyCanvasSize() {}
};

} // namespace orvia
