#pragma once

// CFBXParserDlg: the modal dialog "FBX Import Options" of the FBX import:
// the file's and the canvas's frame rates with the offer to scale the key
// times to the canvas rate (disabled when the rates are equal; the whole
// rate part hidden when both are 0, as when a message's missing takes are
// added), and the take to activate on play, from the scene's transform
// names (the second preselected when there are two or more). User-interface
// thread only.

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;

class CFBXParserDlg : public QDialog
{
public:
    explicit CFBXParserDlg(const QStringList& takes, QWidget* parent = nullptr);

    // Called before the dialog is shown.
    void SetRates(double fbxRate, double canvasRate);

    // The answers, once the dialog was accepted.
    bool ScaleToCanvasRate() const { return m_scaleToCanvasRate; }
    const QString& ActivateOnPlayTake() const { return m_activateOnPlayTake; }

    // The controls, for the operator's clicks in tests.
    QLabel* FbxRateText() const { return m_fbxRate; }
    QLabel* CanvasRateText() const { return m_canvasRate; }
    QCheckBox* ScaleBox() const { return m_scale; }
    QGroupBox* RateGroup() const { return m_rateGroup; }
    QListWidget* TakeList() const { return m_takes; }

    void accept() override;

private:
    QGroupBox* m_rateGroup = nullptr;
    QLabel* m_fbxRate = nullptr;
    QLabel* m_canvasRate = nullptr;
    QCheckBox* m_scale = nullptr;
    QListWidget* m_takes = nullptr;
    bool m_scaleToCanvasRate = false;
    QString m_activateOnPlayTake = QStringLiteral("Default");
};
