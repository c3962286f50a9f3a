#pragma once

// CEaseDlg: "Ease Options": the ease type of a pair of keys ("Ease Type":
// no ease -1, ease in 3, ease out 4, ease in and out 5, ease out and in 6)
// and its ease time in frames ("Ease Time"). The caller sets both before it
// runs the dialog and reads them back after OK; a type the list does not
// hold shows as no ease.

#include <QDialog>

#include <cstdint>

class QComboBox;

namespace orvia::ui {

class CTimeCode;

class CEaseDlg : public QDialog
{
public:
    static constexpr int32_t kNoEase = -1;

    CEaseDlg(QWidget* parent, float framesPerSecond);

    void SetEaseType(int32_t type);
    int32_t GetEaseType() const;
    void SetEaseTime(int32_t frames);
    int32_t GetEaseTime() const;

    QComboBox* TypeBox() const { return m_type; }
    CTimeCode* TimeField() const { return m_time; }

private:
    QComboBox* m_type = nullptr;
    CTimeCode* m_time = nullptr;
};

} // namespace orvia::ui
