#pragma once

// CNumericEntryDlg: "Numeric Entry": one whole number in a spin edit, OK and
// Cancel. The caller sets the title (empty keeps "Numeric Entry"), the value
// and the range (0 to 100 unless set) before running it; a maximum below
// the minimum becomes the minimum + 100. Page steps are a tenth of the
// maximum. OK takes the value's whole part. User-interface thread only.

#include <QDialog>
#include <QString>

#include <cstdint>

namespace orvia::ui {

class CSpinEdit;

class CNumericEntryDlg : public QDialog
{
public:
    static constexpr int32_t kDefaultMinimum = 0;
    static constexpr int32_t kDefaultMaximum = 100;
    // Added to the minimum when the maximum lies below it.
    static constexpr int32_t kRangeWhenInverted = 100;
    static constexpr int32_t kPageStepDivisor = 10;

    explicit CNumericEntryDlg(QWidget* parent = nullptr);

    void SetTitle(const QString& title) { m_title = title; }
    void SetValue(int32_t value) { m_value = value; }
    void SetRange(int32_t minimum, int32_t maximum);
    int32_t Value() const { return m_value; }
    int32_t Minimum() const { return m_minimum; }
    int32_t Maximum() const { return m_maximum; }
    CSpinEdit* Field() const { return m_field; }

    // Sets the field up from the members (as the dialog opens).
    void Prepare();
    int exec() override;
    void accept() override;

private:
    QString m_title;
    int32_t m_value = 0;
    int32_t m_minimum = kDefaultMinimum;
    int32_t m_maximum = kDefaultMaximum;
    CSpinEdit* m_field = nullptr;
};

} // namespace orvia::ui
