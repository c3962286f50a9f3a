#pragma once

// CUndoReplaceImage: the image of an object replaced, or the object's
// primitive swapped for another. With a kept primitive (the one taken out of
// the node, handed over with SetKeptPrimitive) Undo and Redo swap it with
// the node's: the event always owns the primitive that is not in the node.
// When the swap carries the image effect, the effect moves with each swap to
// the 2D image that goes into the node (the effect attached to the node's
// picture stays attached to whichever picture it shows). Without one, in
// image-file mode, the node's 2D image loads the old path
// (Undo) or the new one (Redo). Named "Replace image \"old\" with \"new\"".
//
// A load that throws a text shows it in a message box titled "Undo Replace
// Image" / "Redo Replace Image"; a failing load (which shows its own error)
// and a thrown one answer false.

#include "document/undo/UndoEvent.h"

#include <memory>

class CPrimitive;

class CUndoReplaceImage : public CUndoEvent
{
public:
    CUndoReplaceImage(CNode* node, const QString& oldPath, const QString& newPath, bool imageFileMode);
    ~CUndoReplaceImage() override;

    void SetKeptPrimitive(std::unique_ptr<CPrimitive> primitive);
    CPrimitive* GetKeptPrimitive() const { return m_kept.get(); }
    void SetCarriesImageEffect(bool carries) { m_carriesImageEffect = carries; }

    bool Undo() override { return Apply(m_oldPath, QStringLiteral("Undo Replace Image")); }
    bool Redo() override { return Apply(m_newPath, QStringLiteral("Redo Replace Image")); }
    bool Finish() override { return true; }
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

private:
    bool Apply(const QString& path, const QString& title);

    QString m_oldPath;
    QString m_newPath;
    std::unique_ptr<CPrimitive> m_kept;
    bool m_imageFileMode;
    bool m_carriesImageEffect = false;
};

// Hands the image effect of `from` to `to` when both are 2D images and `to`
// has none; false when nothing moved.
bool HandOverImageEffect(CPrimitive* from, CPrimitive* to);
