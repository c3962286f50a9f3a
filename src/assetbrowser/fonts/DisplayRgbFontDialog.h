#pragma once

// CDisplayRGBFont: the "Font Browser" of one RGB bitmap font style: its
// name, hot key, comments and key words, and its characters one row each
// (the image, "Key:", "File:" and "Size:"). With a document its menu adds,
// modifies and deletes characters at once in the database (the 'A' stays);
// OK saves the style's fields. Without a document it only shows the font.

#include "assetdb/BrowserRecords.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace orvia::assetbrowser {

class CBrowserDoc;
class CBrowserPopupMenu;

class CDisplayRGBFont : public QDialog
{
public:
    // The character rows' height.
    static constexpr int kRowHeight = 70;

    CDisplayRGBFont(CBrowserDoc* document, int32_t fontId, QWidget* parent = nullptr);

    void SetFontStyle(const assetdb::FontStyleRecord& style);
    // Fills the character list from the database (or the style's own font).
    void LoadCharacters();

    QListWidget* CharacterList() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* HotKeyList() const { return m_hotKey; }
    QLineEdit* KeywordsEdit() const { return m_keywords; }
    // The character of a row (-1: none).
    int32_t CharacterOfRow(int row) const;
    // The record menu of a row (-1: the point is on no row); the commands
    // run through RunCharacterCommand.
    void PrepareCharacterMenu(int row, CBrowserPopupMenu& menu);
    void RunCharacterCommand(uint32_t id, int row);
    // Adds or modifies through the character editor; false when cancelled.
    bool AddOrModify(int row, bool modify);
    // Selects the row of a typed character; false when the font has none.
    bool SelectCharacter(QChar character);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CBrowserDoc* m_document;
    int32_t m_fontId;
    assetdb::FontStyleRecord m_style;
    QListWidget* m_list;
    QLineEdit* m_name;
    QComboBox* m_hotKey;
    QPlainTextEdit* m_comments;
    QLineEdit* m_keywords;
    bool m_menuOpen = false;
};

} // namespace orvia::assetbrowser
