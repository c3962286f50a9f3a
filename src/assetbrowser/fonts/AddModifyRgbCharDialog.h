#pragma once

// CAddModifyRGBCharDialog: "Add / Modify RGB Character", one character of
// an RGB font: its key (one character), its value (the code 0 to 255), the
// key that types it with ALT held, and its image file. The three code
// fields follow each other as the operator types in any of them. OK needs
// a key and a path ("No key assignment was made!").

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace orvia::assetbrowser {

class CAddModifyRGBCharDialog : public QDialog
{
public:
    CAddModifyRGBCharDialog(QWidget* parent, bool modify);

    // Presets before the dialog runs.
    void SetCharacter(uint8_t key, const QString& path);
    uint8_t Key() const { return m_key; }
    const QString& Path() const { return m_path; }

    QLineEdit* KeyEdit() const { return m_keyEdit; }
    QLineEdit* ValueEdit() const { return m_valueEdit; }
    QLineEdit* AltEdit() const { return m_altEdit; }
    QLineEdit* PathEdit() const { return m_pathEdit; }

    // The field the operator typed in: the other two follow.
    void KeyChanged();
    void ValueChanged();
    void AltChanged();

    void accept() override;

private:
    void ShowCode(int code, bool key, bool value, bool alt);
    void Browse();

    bool m_modify;
    uint8_t m_key = 0;
    QString m_path;
    QLineEdit* m_keyEdit;
    QLineEdit* m_valueEdit;
    QLineEdit* m_altEdit;
    QLineEdit* m_pathEdit;
    QPushButton* m_browse;
    bool m_following = false;
};

} // namespace orvia::assetbrowser
