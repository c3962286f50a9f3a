#include "assetbrowser/messageviews/MessageTextView.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/BrowserReportModel.h"
#include "document/commands/CommandIds.h"
#include "views/drops/BrowserDragStarter.h"

#include <QDateTime>
#include <QLocale>
#include <QMimeData>
#include <QTreeView>

namespace orvia::assetbrowser {

namespace {

constexpr int kMessageReportCommentChars = 20;

int MessageReportTextOrder(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

template <class T>
int MessageReportValueOrder(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

CBrowserMessageTextView::CBrowserMessageTextView(CBrowserDoc* document, QWidget* parent)
    : CBrowserMessageTextView(document, kAssetMessages, parent)
{
}

CBrowserMessageTextView::CBrowserMessageTextView(CBrowserDoc* document, int32_t assetKind, QWidget* parent)
    : CBrowserTextView(document, assetKind, parent),
      m_support(std::make_unique<CRecordViewSupport>(document, assetKind, this))
{
    Build();
}

CBrowserMessageTextView::~CBrowserMessageTextView() = default;

QWidget* CBrowserMessageTextView::MakeReport(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserMessageTextView(document, parent);
}

void CBrowserMessageTextView::Build()
{
    QWidget* viewport = List()->viewport();
    m_support->RegisterDropTarget(viewport);
    m_dragStarter = new views::CBrowserDragStarter(
        viewport,
        [this](const QPoint& at) -> QMimeData* {
            const QModelIndex index = List()->indexAt(at);
            return index.isValid() ? DragData({index.row()}) : nullptr;
        },
        [this](const QPoint& at) { return List()->visualRect(List()->indexAt(at)); });
}

QStringList CBrowserMessageTextView::BuildColumnTitles()
{
    return {QStringLiteral("Title"),    QStringLiteral("File"),     QStringLiteral("Subject"), QStringLiteral("Comments"),
            QStringLiteral("Keywords"), QStringLiteral("Modified"), QStringLiteral("Author")};
}

void CBrowserMessageTextView::FillRows(std::vector<BrowserReportRow>* rows)
{
    for (const assetdb::MessageRecord& record : m_support->Records()) {
        const QString modified =
            QLocale().toString(QDateTime::fromSecsSinceEpoch(record.lastModified).date(), QLocale::ShortFormat);
        rows->push_back({record.id,
                         {record.title, record.pathAndFile, record.subject, record.comments, record.keywords,
                          modified, record.author},
                         record.fileState != assetdb::BrowserFileState::Missing});
    }
}

int CBrowserMessageTextView::CompareTitles(const assetdb::MessageRecord& a, const assetdb::MessageRecord& b) const
{
    if (a.messageNumber >= 1 || b.messageNumber >= 1)
        return MessageReportValueOrder(a.messageNumber, b.messageNumber);
    return MessageReportTextOrder(a.title, b.title);
}

int CBrowserMessageTextView::CompareRows(const BrowserReportRow& a, const BrowserReportRow& b, int column) const
{
    const assetdb::MessageRecord* first = m_support->RecordOfKey(a.key);
    const assetdb::MessageRecord* second = m_support->RecordOfKey(b.key);
    if (first && second && column == kTitleColumn)
        return CompareTitles(*first, *second);
    if (first && second && column == kModifiedColumn)
        return MessageReportValueOrder(first->lastModified, second->lastModified);
    if (column < 0 || column >= a.texts.size() || column >= b.texts.size())
        return 0;
    return MessageReportTextOrder(a.texts[column], b.texts[column]);
}

void CBrowserMessageTextView::OnUpdate(int32_t hint, intptr_t argument)
{
    const bool images = m_support->IsImages();
    if (hint != kHintMessageFileState && hint != kHintImageFileState) {
        CBrowserTextView::OnUpdate(hint, argument);
        return;
    }
    if (hint != (images ? kHintImageFileState : kHintMessageFileState) || !Document())
        return;
    for (int row = 0; row < Model()->Count(); ++row) {
        const int32_t key = Model()->Row(row)->key;
        const int32_t index = images ? Document()->BitmapIndexFromId(key) : Document()->MessageIndexFromId(key);
        const assetdb::MessageRecord* record = images ? Document()->GetBitmap(index) : Document()->GetMessage(index);
        if (record)
            Model()->SetAvailable(row, record->fileState != assetdb::BrowserFileState::Missing);
    }
}

std::vector<int32_t> CBrowserMessageTextView::SelectedKeys() const
{
    std::vector<int32_t> keys;
    for (int32_t row : SelectedRows()) {
        if (const BrowserReportRow* report = Model()->Row(row))
            keys.push_back(report->key);
    }
    return keys;
}

void CBrowserMessageTextView::EditCurrent()
{
    if (const assetdb::MessageRecord* record = m_support->RecordOfKey(CurrentKey()))
        m_support->Edit(*record);
}

void CBrowserMessageTextView::UpdateCurrent()
{
    if (const assetdb::MessageRecord* record = m_support->RecordOfKey(CurrentKey()))
        m_support->UpdateFromCanvas(*record, true, Host().updateFromCanvas);
}

void CBrowserMessageTextView::UpdateThumbnail()
{
    if (const assetdb::MessageRecord* record = m_support->RecordOfKey(CurrentKey()))
        m_support->UpdateFromCanvas(*record, false, Host().updateFromCanvas);
}

void CBrowserMessageTextView::DeleteCurrent()
{
    m_support->Delete(SelectedKeys());
}

void CBrowserMessageTextView::OpenCurrent()
{
    const assetdb::MessageRecord* record = m_support->RecordOfKey(CurrentKey());
    if (!record)
        return;
    // An image is placed only when its file is there.
    if (m_support->IsImages() && !m_support->IsPresent(*record))
        return;
    m_support->Open(*record);
}

void CBrowserMessageTextView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    const BrowserReportRow* report = Model()->Row(row);
    const assetdb::MessageRecord* record = report ? m_support->RecordOfKey(report->key) : nullptr;
    if (!record)
        return;
    if (!m_support->IsImages())
        menu.AddCommand(cmd::ID_BROWSER_UPDATE_THUMBNAIL, QStringLiteral("Update Thumbnail"));
    menu.addSeparator();
    const auto info = [&menu](const QString& label, const QString& text) {
        menu.addAction(QStringLiteral("%1: %2").arg(label, text))->setEnabled(false);
    };
    info(QStringLiteral("Author"), record->author);
    info(QStringLiteral("File"), record->pathAndFile);
    info(QStringLiteral("Comments"), record->comments.left(kMessageReportCommentChars));
    info(QStringLiteral("Keywords"), record->keywords);
}

QMimeData* CBrowserMessageTextView::DragData(const std::vector<int32_t>& rows)
{
    const BrowserReportRow* report = rows.empty() ? nullptr : Model()->Row(rows.front());
    const assetdb::MessageRecord* record = report ? m_support->RecordOfKey(report->key) : nullptr;
    if (!record || !m_support->IsPresent(*record))
        return nullptr;
    return m_support->DragData(*record);
}

} // namespace orvia::assetbrowser
