#pragma once

// IMessageHost: what the root object's message members ask of the canvas
// document and the main frame: the canvas stored and loaded as message
// data (with its plug-in property data), the document's cached message
// data, its message GUID, the number the message-number bar shows and the
// folders of the preferences. The application installs its adapter as a
// service at start-up; without one the members return their empty results.
//
// Every call comes on the user-interface thread.

#include "platform/services/ServiceSlot.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvia::automation {

class IMessageHost
{
public:
    virtual ~IMessageHost() = default;

    virtual bool HasCanvasDocument() const = 0;
    // The canvas stored as message data into `bytes`; false when the store
    // failed (or there is no document).
    virtual bool StoreMessageData(QByteArray* bytes) = 0;
    // The canvas loaded from complete message data, the canvas cleared
    // first; a non-empty `guid` becomes the message's GUID. False when the
    // data did not load (reported by the document).
    virtual bool LoadMessageData(const QByteArray& bytes, const QString& guid) = 0;
    // After a load of message data: the main frame ends the read as it ends
    // the read of a message file, the message named by its GUID. Nothing
    // without a main frame.
    virtual void FinishMessageDataRead() {}
    // Last after a load of message data: in the editing-system mode the
    // canvas's current scene activates the transition its message stored
    // ("_Active Transition"). Nothing without a current scene.
    virtual void ActivateStoredTransition() {}
    // SetMessageData without data: the current frame buffer cleared (clear
    // code 28); a non-empty `guid` becomes the message's GUID.
    virtual void ClearForNoMessageData(const QString& guid) = 0;
    // The document's cached message data (none until first stored or
    // received); null without a document.
    virtual std::optional<QByteArray>* MessageDataCache() = 0;

    virtual QString MessageGUID() const = 0;
    virtual void SetMessageGUID(const QString& guid) = 0;
    // The number the canvas frame's message-number bar shows; 0 without one.
    virtual int32_t ShownMessageNumber() const = 0;
    // The path of stored message `number` with `extension` in the message folder.
    virtual QString MessageFilePath(int32_t number, const QString& extension) const = 0;
    // The folder the preferences keep for `kind` (upper case, "MESSAGES");
    // empty without a main window.
    virtual QString AssetDirectory(const QString& kind) const = 0;
    // The folder stored in the preferences for `kind` (upper case); for
    // "MESSAGES" the remote-control interface's message folder follows.
    // False (nothing stored) without a main window.
    virtual bool SetAssetDirectory(const QString& kind, const QString& folder)
    {
        (void)kind;
        (void)folder;
        return false;
    }
    // The canvas document's message-reset flag (recording sets it); true
    // without a document, which a set leaves alone.
    virtual bool MessageReset() const { return true; }
    virtual void SetMessageReset(bool on) { (void)on; }
};

inline IMessageHost* MessageHost()
{
    return Service<IMessageHost>();
}

} // namespace orvia::automation
