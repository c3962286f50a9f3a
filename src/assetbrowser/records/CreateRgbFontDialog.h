#pragma once

// CCreateRGBFontDialog: "Create RGB Font", the name and the hot key of a
// new RGB bitmap font. OK refuses a name that is empty once trimmed.

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orvia::assetbrowser {

class CCreateRGBFontDialog : public QDialog
{
public:
    explicit CCreateRGBFontDialog(QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* HotKeyList() const { return m_hotKey; }
    // After OK: the trimmed name and the chosen hot-key text.
    const QString& Name() const { return m_chosenName; }
    const QString& HotKey() const { return m_chosenHotKey; }

    void accept() override;

private:
    QLineEdit* m_name;
    QComboBox* m_hotKey;
    QString m_chosenName;
    QString m_chosenHotKey;
};

} // namespace orvia::assetbrowser
