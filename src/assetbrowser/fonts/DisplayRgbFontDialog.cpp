#include "assetbrowser/fonts/DisplayRgbFontDialog.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/fonts/AddModifyRgbCharDialog.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/records/FontRecordDialog.h"
#include "assetbrowser/records/RecordFields.h"
#include "document/commands/CommandIds.h"
#include "mainframe/TypedFieldValue.h"
#include "platform/prompt/PromptService.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace orvia::assetbrowser {

namespace {

constexpr int kRgbRowCodeRole = Qt::UserRole + 1;
constexpr int kRgbRowPathRole = Qt::UserRole + 2;
constexpr int kRgbRowImageRole = Qt::UserRole + 3;
constexpr int kRgbRowInset = 10;
constexpr int kRgbRowTextLeft = 70;
constexpr int kRgbRowTextTop = 8;
constexpr int kRgbRowLineStep = 15;
constexpr int kRgbShortPath = 30;
constexpr uint32_t kRgbModifyCharCommand = cmd::ID_IMPORT_FROM_VARANOX;

// A path cut to about `limit` characters with "..." in its middle.
QString RgbShortenedPath(const QString& path, int limit)
{
    if (path.size() <= limit)
        return path;
    const int keep = (limit - 3) / 2;
    return path.left(keep) + QStringLiteral("...") + path.right(limit - 3 - keep);
}

// One character row: the image in a square, its key, file and size.
class CRgbCharacterDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        (void)index;
        return {option.rect.width(), CDisplayRGBFont::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        qDrawWinButton(painter, option.rect, option.palette, selected, &option.palette.brush(QPalette::Button));
        const QPoint shift = selected ? QPoint(2, 2) : QPoint();
        const int side = option.rect.height() - 2 * kRgbRowInset;
        const QRect square(option.rect.left() + kRgbRowInset, option.rect.top() + kRgbRowInset, side, side);
        const QImage image = index.data(kRgbRowImageRole).value<QImage>();
        if (!image.isNull()) {
            const QImage fitted = image.scaled(square.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter->drawImage(square.translated(shift).topLeft(), fitted);
        }
        const int code = index.data(kRgbRowCodeRole).toInt();
        const QString alt = [code] {
            const char16_t key = UnmapLegacyChar(code);
            return key ? QStringLiteral("ALT-%1").arg(QChar(key)) : QString();
        }();
        const QStringList lines{
            alt.isEmpty() ? QStringLiteral("Key: %1  Value: %2").arg(QChar(static_cast<char16_t>(code))).arg(code)
                          : QStringLiteral("Key: %1  Value: %2").arg(alt).arg(code),
            QStringLiteral("File: %1").arg(RgbShortenedPath(index.data(kRgbRowPathRole).toString(), kRgbShortPath)),
            image.isNull() ? QStringLiteral("Image Not Available")
                           : QStringLiteral("Size: %1 x %2").arg(image.width()).arg(image.height()),
        };
        painter->setPen(Qt::black);
        for (int line = 0; line < lines.size(); ++line) {
            const QRect text(option.rect.left() + kRgbRowTextLeft, option.rect.top() + kRgbRowTextTop + line * kRgbRowLineStep,
                             option.rect.width() - kRgbRowTextLeft - 8, kRgbRowLineStep + 3);
            painter->drawText(text.translated(shift), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, lines[line]);
        }
        painter->restore();
    }
};

} // namespace

CDisplayRGBFont::CDisplayRGBFont(CBrowserDoc* document, int32_t fontId, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
    , m_fontId(fontId)
    , m_list(new QListWidget(this))
    , m_name(new QLineEdit(this))
    , m_hotKey(new QComboBox(this))
    , m_comments(new QPlainTextEdit(this))
    , m_keywords(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Font Browser"));
    m_list->setItemDelegate(new CRgbCharacterDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_hotKey->addItems(FontHotKeyChoices());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), m_name);
    form->addRow(QStringLiteral("Hot Key:"), m_hotKey);
    form->addRow(QStringLiteral("Comments:"), m_comments);
    form->addRow(QStringLiteral("Key Words:"), m_keywords);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Key Assignments:"), this));
    layout->addWidget(m_list, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 520);
}

void CDisplayRGBFont::SetFontStyle(const assetdb::FontStyleRecord& style)
{
    m_style = style;
    m_name->setText(style.styleName);
    const bool withDocument = m_document != nullptr;
    if (withDocument) {
        m_hotKey->setCurrentIndex(static_cast<int>(FontHotKeyChoices().indexOf(style.hotKey)));
        m_comments->setPlainText(style.comments);
        m_keywords->setText(KeywordsForDisplay(style.keywords));
    }
    for (QWidget* field : std::initializer_list<QWidget*>{m_name, m_hotKey, m_comments, m_keywords})
        field->setEnabled(withDocument);
    LoadCharacters();
}

void CDisplayRGBFont::LoadCharacters()
{
    m_list->clear();
    // The database's font, or without a document the style's own.
    const std::shared_ptr<BitmapFontRecord> font =
        m_document ? m_document->Fonts().LoadBitmapFont(m_fontId) : m_style.effects.BitmapFont();
    if (!font)
        return;
    for (int code = 0; code < BitmapFontRecord::kCharCount; ++code) {
        const char* path = font->PathAndFile(code);
        if (!path)
            continue;
        auto* item = new QListWidgetItem(m_list);
        const QString file = QString::fromStdString(path);
        item->setData(kRgbRowCodeRole, code);
        item->setData(kRgbRowPathRole, file);
        item->setData(kRgbRowImageRole, QImage(file));
        item->setSizeHint(QSize(0, kRowHeight));
    }
}

int32_t CDisplayRGBFont::CharacterOfRow(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(kRgbRowCodeRole).toInt() : -1;
}

void CDisplayRGBFont::PrepareCharacterMenu(int row, CBrowserPopupMenu& menu)
{
    QAction* remove = menu.AddCommand(cmd::ID_BROWSER_DELETE_RECORD, QStringLiteral("&Delete"));
    QAction* modify = menu.AddCommand(kRgbModifyCharCommand, QStringLiteral("&Modify Char..."));
    menu.AddCommand(cmd::ID_RGB_FONT_ADD_CHAR, QStringLiteral("&Add Char..."));
    if (row < 0) {
        remove->setEnabled(false);
        modify->setEnabled(false);
        return;
    }
    m_list->setCurrentRow(row);
    remove->setEnabled(CharacterOfRow(row) != CBrowserFontStyles::kSampleCharacter);
}

bool CDisplayRGBFont::AddOrModify(int row, bool modify)
{
    if (!m_document)
        return false;
    CAddModifyRGBCharDialog editor(this, modify);
    if (const QListWidgetItem* item = m_list->item(row))
        editor.SetCharacter(static_cast<uint8_t>(item->data(kRgbRowCodeRole).toInt()),
                            item->data(kRgbRowPathRole).toString());
    if (editor.exec() != QDialog::Accepted)
        return false;
    CBrowserFontStyles& fonts = m_document->Fonts();
    if (modify && row >= 0)
        fonts.DeleteRGBCharacter(static_cast<uint8_t>(CharacterOfRow(row)), m_fontId);
    fonts.SetRGBCharacter(editor.Key(), editor.Path(), m_fontId, false);
    LoadCharacters();
    return true;
}

void CDisplayRGBFont::RunCharacterCommand(uint32_t id, int row)
{
    if (!m_document)
        return;
    if (id == cmd::ID_RGB_FONT_ADD_CHAR) {
        AddOrModify(row, false);
    } else if (id == kRgbModifyCharCommand && row >= 0) {
        AddOrModify(row, true);
    } else if (id == cmd::ID_BROWSER_DELETE_RECORD && row >= 0 &&
               CharacterOfRow(row) != CBrowserFontStyles::kSampleCharacter) {
        PromptRequest request;
        request.text = QStringLiteral("Delete this RGB Character ?");
        request.buttons = PromptButtons::OKCancel;
        if (orvia::ServiceOrDefault<PromptService>().Prompt(request) != IDOK)
            return;
        m_document->Fonts().DeleteRGBCharacter(static_cast<uint8_t>(CharacterOfRow(row)), m_fontId);
        LoadCharacters();
    }
}

bool CDisplayRGBFont::SelectCharacter(QChar character)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (CharacterOfRow(row) == character.unicode()) {
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

bool CDisplayRGBFont::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu && m_document && !m_menuOpen) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const int row = m_list->row(m_list->itemAt(menuEvent->pos()));
        CBrowserPopupMenu menu(QStringLiteral("Update Record Popup"), this);
        PrepareCharacterMenu(row, menu);
        m_menuOpen = true;
        const uint32_t id = CBrowserPopupMenu::CommandOf(menu.exec(menuEvent->globalPos()));
        m_menuOpen = false;
        RunCharacterCommand(id, row);
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress && m_document) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() == 1 && SelectCharacter(key->text().at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDisplayRGBFont::accept()
{
    if (m_document) {
        CBrowserFontStyles& fonts = m_document->Fonts();
        if (const assetdb::FontStyleRecord* stored = fonts.GetFontStyle(fonts.FontStyleIndexFromId(m_style.id))) {
            assetdb::FontStyleRecord style = *stored;
            const QString hotKey = m_hotKey->currentText();
            style.hotKey = hotKey.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0 ? QString() : hotKey;
            style.styleName = m_name->text();
            style.comments = m_comments->toPlainText();
            style.keywords = KeywordsForStorage(m_keywords->text());
            fonts.UpdateFontRecord(style);
        }
    }
    m_list->clear();
    QDialog::accept();
}

} // namespace orvia::assetbrowser
