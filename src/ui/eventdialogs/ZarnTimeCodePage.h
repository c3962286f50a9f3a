#pragma once

// CZarnTimeCodePage: the hardware sheet's "Timecode" page: the generator's
// source ("Internal" or "External"), "Drop Frame", "Sync..." and the
// boards' system time code shown beside "System"
// (devices/zarn/ZarnTimeCodeSource.h holds the rules).

#include "devices/zarn/ZarnTimeCodeSource.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CZarnTimeCodePage : public QWidget
{
public:
    explicit CZarnTimeCodePage(orvia::devices::CZarnTimeCode::Owner owner, QWidget* parent = nullptr);

    // The boards' system time code beside "System".
    void SetSystemText(const QString& text);

    void OnExternal();
    void OnInternal();
    void OnDropFrame(bool on);
    void OnSync();

    QRadioButton* Internal() const { return m_internal; }
    QRadioButton* External() const { return m_external; }
    QPushButton* Sync() const { return m_sync; }
    QCheckBox* DropFrame() const { return m_dropFrame; }
    QLabel* SystemText() const { return m_system; }

private:
    void Show(const orvia::devices::CZarnTimeCode::Shown& shown);

    orvia::devices::CZarnTimeCode m_page;
    QRadioButton* m_internal = nullptr;
    QRadioButton* m_external = nullptr;
    QPushButton* m_sync = nullptr;
    QCheckBox* m_dropFrame = nullptr;
    QLabel* m_system = nullptr;
};
