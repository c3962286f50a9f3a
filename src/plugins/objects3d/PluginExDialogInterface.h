#pragma once

// CPluginExDialogInterface: how a library's parameter dialog reads and
// writes its object's parameters (attributes 1000 + index of the object's
// node) with undo. A key goes in at the object's current frame (kind 7: at
// frame 0) with the kind's interpolation; in the document's key-offset mode
// every key of the attribute moves instead. The undo event of a change is
// kept while the left mouse button is held, so a slider's drag is one undo
// step, added at the first call after the button is let go.
//
// A page asking for the dialog with another parent makes a new interface;
// the library's earlier dialog may still call the old one, which the object
// keeps, refusing its calls, until it goes.
//
// User-interface thread only.

#include "plugins/abi/OrviaObjectPluginAbi.h"

#include <cstdint>
#include <memory>

class CUndoModKF;
class QWidget;

namespace orvia::plugins {

class CPluginExObject;

class CPluginExDialogInterface : public OrviaDialogInterface
{
public:
    static constexpr int32_t kLastParameterIndex = 999;
    static constexpr int32_t kFirstParameterAttribute = 1000;
    // Kinds 0 to 6 are interpolations; from 7 the default one.
    static constexpr int32_t kLastInterpolationKind = 6;
    // The kind that keys frame 0.
    static constexpr int32_t kFirstFrameKind = 7;

    CPluginExDialogInterface(QWidget* dialogParent, CPluginExObject& object);
    ~CPluginExDialogInterface();
    CPluginExDialogInterface(const CPluginExDialogInterface&) = delete;
    CPluginExDialogInterface& operator=(const CPluginExDialogInterface&) = delete;

    static CPluginExDialogInterface* FromInterface(OrviaDialogInterface* dialog)
    {
        return static_cast<CPluginExDialogInterface*>(dialog);
    }

    bool SetParam(int32_t index, double value, int32_t kind);
    bool GetParam(int32_t index, double* value) const;
    bool EnableUndo(bool enable);

    QWidget* GetDialogParent() const { return static_cast<QWidget*>(parent); }
    // From now on every call is refused; a pending undo step is dropped.
    void Retire();
    bool IsRetired() const { return m_retired; }
    bool HasPendingUndo() const { return m_pendingUndo != nullptr; }

private:
    static const OrviaDialogOps& Operations();
    // Adds a pending step that changed something to the undo list, once the
    // button is no longer held.
    void SettlePendingUndo(bool buttonHeld);

    CPluginExObject* m_object;
    bool m_recordUndo = true;
    bool m_retired = false;
    std::unique_ptr<CUndoModKF> m_pendingUndo;
};

} // namespace orvia::plugins
