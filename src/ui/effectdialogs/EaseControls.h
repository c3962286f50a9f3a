#pragma once

// CEaseControls: the "Ease" box and the "Options" button every effect
// dialog has, with the ease type and ease time they edit. The box is ticked
// for an eased type (3 to 6) and "Options" is enabled exactly while it is.
// Clearing the box sets type and time to 0; ticking it opens "Ease
// Options" at once. "Options" runs the ease dialog: on OK an eased type is
// taken with its time, any other choice sets both to 0; when the type is
// then not eased, the box is cleared and "Options" disabled.

#include "ui/effectdialogs/DialogRunner.h"

#include <QObject>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QWidget;

namespace orvia::ui {

class CEaseControls : public QObject
{
public:
    CEaseControls(QCheckBox* ease, QPushButton* options, DialogRunner runner, float framesPerSecond);

    void SetValues(int32_t type, int32_t time);
    int32_t GetType() const { return m_type; }
    int32_t GetTime() const { return m_time; }

private:
    void OnEaseClicked();
    void OnOptionsClicked();
    void ShowState();

    QCheckBox* m_ease;
    QPushButton* m_options;
    DialogRunner m_runner;
    float m_framesPerSecond;
    int32_t m_type = 0;
    int32_t m_time = 0;
};

} // namespace orvia::ui
