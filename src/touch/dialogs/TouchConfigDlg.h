#pragma once

// CTouchConfigDlg: "Touch Config Dialog", the modal dialog in which an
// operator binds a touch screen to a frame buffer. It lists the frame
// buffers of the canvas document's manager ("FrameBuffer %i") and, for the
// chosen one, "None" and every sensor that can drive it ("%s: %s, %i": kind
// name, sensor name, number), the bound one selected. Choosing a sensor
// binds it at once (a sensor bound to another frame buffer moves here;
// "None" removes the frame buffer's layer) and stores every binding under
// "Preferences"/"Touch Framebuffer %i". "Calibrate" runs the touch
// calibration of the chosen frame buffer's touch screen (enabled while it
// has one).
//
// User-interface thread only.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace orvia {
class CFrameBuffer;
class IFrameBufferManager;
}

namespace orvia::touch {

class COverlayCalibrator;
class CTouchLibraries;
class CTouchSensor;

class CTouchConfigDlg final : public QDialog
{
public:
    CTouchConfigDlg(CTouchLibraries& libraries, IFrameBufferManager& manager, QWidget* parent);

    // Fills both lists from the frame buffers and the sensors found.
    void Fill();

private:
    CFrameBuffer* ChosenFrameBuffer() const;
    void OnFrameBufferChanged();
    void OnTouchScreenChanged();
    // Binds `sensor` (null: none) to `buffer`, moving it off another one.
    void Bind(CFrameBuffer& buffer, CTouchSensor* sensor);
    void OnInformation();
    // Runs the calibration of the chosen output's touch screen.
    void OnCalibrate();
    COverlayCalibrator* ChosenCalibrator() const;

    CTouchLibraries& m_libraries;
    IFrameBufferManager& m_manager;
    int32_t m_frameBufferIndex = -1;
    int32_t m_sensorIndex = -1;
    bool m_filling = false;
    QComboBox* m_frameBuffers = nullptr;
    QComboBox* m_touchScreens = nullptr;
    QLabel* m_serial = nullptr;
    QLabel* m_type = nullptr;
    QPushButton* m_info = nullptr;
    QPushButton* m_calibrate = nullptr;
};

} // namespace orvia::touch
