#include "assetbrowser/messageviews/MessageIconView.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetdb/Thumbnails.h"
#include "document/commands/CommandIds.h"

#include <QDateTime>
#include <QMimeData>

namespace orvia::assetbrowser {

namespace {

constexpr int kMessageIconCommentChars = 20;

QString MessageIconDate(int64_t seconds)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds).date(), QLocale::ShortFormat);
}

} // namespace

CBrowserMessageIconView::CBrowserMessageIconView(CBrowserDoc* document, BrowserListForm form, QWidget* parent)
    : CBrowserMessageIconView(document, form, kAssetMessages, parent)
{
}

CBrowserMessageIconView::CBrowserMessageIconView(CBrowserDoc* document, BrowserListForm form, int32_t assetKind,
                                                 QWidget* parent)
    : CBrowserIconView(document, form, assetKind, parent),
      m_support(std::make_unique<CRecordViewSupport>(document, assetKind, this))
{
    Build();
}

CBrowserMessageIconView::~CBrowserMessageIconView() = default;

QWidget* CBrowserMessageIconView::MakeIcons(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserMessageIconView(document, BrowserListForm::Icons, parent);
}

QWidget* CBrowserMessageIconView::MakeIconText(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserMessageIconView(document, BrowserListForm::IconText, parent);
}

void CBrowserMessageIconView::Build()
{
    QWidget* viewport = List()->viewport();
    m_support->RegisterDropTarget(viewport);
    // Shift ranges of the icon grid run from the kept anchor.
    if (List()->Form() == BrowserListForm::Icons)
        List()->SetKeepsAnchor(true);
}

const assetdb::MessageRecord* CBrowserMessageIconView::RecordAtRow(int32_t row) const
{
    const BrowserCell* cell = List()->PageModel()->Cell(row);
    return cell ? m_support->RecordOfKey(cell->key) : nullptr;
}

bool CBrowserMessageIconView::IsAvailable(const assetdb::MessageRecord& record) const
{
    return record.fileState != assetdb::BrowserFileState::Missing;
}

void CBrowserMessageIconView::FillCells(std::vector<BrowserCell>* cells)
{
    for (const assetdb::MessageRecord& record : m_support->Records()) {
        BrowserCell cell;
        cell.key = record.id;
        cell.name = record.title;
        cell.fitted = true;
        cell.available = IsAvailable(record);
        assetdb::ThumbnailBytesToImage(record.thumbnail, &cell.thumbnail);
        cell.lines = {QStringLiteral("Author: %1").arg(record.author),
                      QStringLiteral("Comments: %1").arg(record.comments),
                      QStringLiteral("Keywords: %1").arg(record.keywords),
                      QStringLiteral("File: %1").arg(record.pathAndFile),
                      QStringLiteral("Subject: %1").arg(record.subject),
                      QStringLiteral("Last Modified: %1").arg(MessageIconDate(record.lastModified))};
        cells->push_back(std::move(cell));
    }
}

void CBrowserMessageIconView::OnUpdate(int32_t hint, intptr_t argument)
{
    const int32_t ownHint = m_support->IsImages() ? kHintImageFileState : kHintMessageFileState;
    if (hint != kHintMessageFileState && hint != kHintImageFileState) {
        CBrowserIconView::OnUpdate(hint, argument);
        return;
    }
    if (hint != ownHint || !Document())
        return;
    const int32_t index = static_cast<int32_t>(argument);
    const assetdb::MessageRecord* record =
        m_support->IsImages() ? Document()->GetBitmap(index) : Document()->GetMessage(index);
    const int row = record ? List()->PageModel()->RowOfKey(record->id) : -1;
    const BrowserCell* cell = List()->PageModel()->Cell(row);
    if (!cell)
        return;
    BrowserCell changed = *cell;
    changed.available = IsAvailable(*record);
    List()->PageModel()->SetCell(row, std::move(changed));
}

std::vector<int32_t> CBrowserMessageIconView::SelectedKeys() const
{
    std::vector<int32_t> keys;
    std::vector<int32_t> rows = List()->SelectedRows();
    if (rows.empty() && List()->GetCurrentItem() >= 0)
        rows.push_back(List()->GetCurrentItem());
    for (int32_t row : rows) {
        if (const BrowserCell* cell = List()->PageModel()->Cell(row))
            keys.push_back(cell->key);
    }
    return keys;
}

void CBrowserMessageIconView::EditCurrent()
{
    if (const assetdb::MessageRecord* record = RecordAtRow(List()->GetCurrentItem()))
        m_support->Edit(*record);
}

void CBrowserMessageIconView::UpdateCurrent()
{
    if (const assetdb::MessageRecord* record = RecordAtRow(List()->GetCurrentItem()))
        m_support->UpdateFromCanvas(*record, true, Host().updateFromCanvas);
}

void CBrowserMessageIconView::UpdateThumbnail()
{
    if (const assetdb::MessageRecord* record = RecordAtRow(List()->GetCurrentItem()))
        m_support->UpdateFromCanvas(*record, false, Host().updateFromCanvas);
}

void CBrowserMessageIconView::DeleteCurrent()
{
    m_support->Delete(SelectedKeys());
}

void CBrowserMessageIconView::OpenCurrent()
{
    const assetdb::MessageRecord* record = RecordAtRow(List()->GetCurrentItem());
    if (!record)
        return;
    // The icon form opens only a record whose file is there.
    if (List()->Form() == BrowserListForm::Icons && !m_support->IsPresent(*record))
        return;
    m_support->Open(*record);
}

void CBrowserMessageIconView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    const assetdb::MessageRecord* record = RecordAtRow(row);
    if (!record)
        return;
    if (!m_support->IsImages())
        menu.AddCommand(cmd::ID_BROWSER_UPDATE_THUMBNAIL, QStringLiteral("Update Thumbnail"));
    menu.addSeparator();
    const auto info = [&menu](const QString& label, const QString& text) {
        menu.addAction(QStringLiteral("%1: %2").arg(label, text))->setEnabled(false);
    };
    if (List()->Form() == BrowserListForm::IconText) {
        info(QStringLiteral("Author"), record->author);
        info(QStringLiteral("File"), record->pathAndFile);
    }
    info(QStringLiteral("Comments"), record->comments.left(kMessageIconCommentChars));
    info(QStringLiteral("Keywords"), record->keywords);
}

QMimeData* CBrowserMessageIconView::DragData(int32_t row)
{
    const assetdb::MessageRecord* record = RecordAtRow(row);
    // The icon form drags only a record whose file is there.
    if (!record || (List()->Form() == BrowserListForm::Icons && !m_support->IsPresent(*record)))
        return nullptr;
    return m_support->DragData(*record);
}

} // namespace orvia::assetbrowser
