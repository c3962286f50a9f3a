#pragma once

// AddTimelineOffset: "Paste Attributes": the frame offset (0 to 1000) and
// options of a timeline paste, handed back as one word
// (keyframes::PasteOptionsWord).

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLineEdit;

namespace orvia::ui {

class AddTimelineOffset : public QDialog
{
public:
    explicit AddTimelineOffset(QWidget* parent);

    // Refuses an offset outside 0 to 1000 with the range message; the
    // dialog then stays open.
    void OnOK();
    uint32_t GetResult() const { return m_result; }

    QLineEdit* OffsetField() const { return m_offset; }
    QCheckBox* ExtendBox() const { return m_extend; }
    QCheckBox* KeepRelativeBox() const { return m_keepRelative; }
    QCheckBox* MaintainStartBox() const { return m_maintainStart; }

private:
    QLineEdit* m_offset = nullptr;
    QCheckBox* m_extend = nullptr;
    QCheckBox* m_keepRelative = nullptr;
    QCheckBox* m_maintainStart = nullptr;
    uint32_t m_result = 0;
};

} // namespace orvia::ui
