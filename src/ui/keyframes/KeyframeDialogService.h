#pragma once

// CKeyframeDialogService: the timeline's key dialogs
// (orvia::views::IKeyframeDialogs), run modally over the main window with
// the main frame's frame rate and preferences. The application installs
// it with the main window. User-interface thread only.

#include "views/ports/KeyframeDialogs.h"

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace orvia::ui {

class CKeyframeDialogService : public views::IKeyframeDialogs
{
public:
    explicit CKeyframeDialogService(QWidget* parent);

    bool ModifyKeyframeAttributes(CNode& node, int32_t attribute, const QString& name,
                                  keyframes::KeyEdit& edit) override;
    bool CopyMultipleKeyframes(CNode& node, keyframes::CopiedKeyframeList& list, CNode*& copiedFrom) override;
    bool PasteMultipleKeyframes(CTimelineDoc& document, CNode& target, CNode* source,
                                const keyframes::CopiedKeyframeList& list) override;
    bool MoveMultipleKeyframes(CTimelineDoc& document, QString& status) override;
    bool DeleteMultipleKeyframes(CTimelineDoc& document) override;
    bool PasteTimelineOffset(uint32_t& word) override;

    // Answers in place of the operator (tests, automation): given the
    // dialog as it opens, true presses its OK as it then stands.
    void SetAnswer(std::function<bool(QDialog&)> answer) { m_answer = std::move(answer); }

private:
    float FrameRate() const;
    int32_t DefaultEnd(CTimelineDoc& document) const;

    QPointer<QWidget> m_parent;
    std::function<bool(QDialog&)> m_answer;
};

} // namespace orvia::ui
