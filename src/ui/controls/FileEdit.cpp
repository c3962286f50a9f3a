#include "ui/controls/FileEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kFileEditTextMargin = 2;

QStringList FileEditLocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace

CFileEdit::CFileEdit(QWidget* parent) : QLineEdit(parent)
{
    setAcceptDrops(true);
}

void CFileEdit::SetPath(const QString& path)
{
    m_pathSet = true;
    m_path = path;
    setText(path);
}

QString CFileEdit::GetPath() const
{
    return m_pathSet ? m_path : text();
}

QString CFileEdit::ShownText(int width) const
{
    if (hasFocus())
        return GetPath();
    return fontMetrics().elidedText(GetPath(), Qt::ElideMiddle, width);
}

bool CFileEdit::TakeDroppedFiles(const QStringList& paths)
{
    if (paths.size() != 1)
        return false;
    setText(paths.front());
    update();
    return true;
}

void CFileEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus() && !m_pathSet) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), isReadOnly() ? colours.color(QPalette::Button) : colours.color(QPalette::Base));
    painter.setPen(isEnabled() ? colours.color(QPalette::ButtonText)
                               : colours.color(QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    const QRect area = rect().adjusted(kFileEditTextMargin, 0, -kFileEditTextMargin, 0);
    Qt::Alignment align = Qt::AlignVCenter;
    if (alignment() & Qt::AlignHCenter)
        align |= Qt::AlignHCenter;
    else if (alignment() & Qt::AlignRight)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    painter.drawText(area, static_cast<int>(align) | Qt::TextSingleLine, ShownText(area.width()));
}

void CFileEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void CFileEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void CFileEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    update();
}

void CFileEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!FileEditLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void CFileEdit::dropEvent(QDropEvent* event)
{
    const QStringList files = FileEditLocalFiles(event->mimeData());
    if (files.isEmpty()) {
        QLineEdit::dropEvent(event);
        return;
    }
    TakeDroppedFiles(files);
    event->acceptProposedAction();
}

void DDX_FileEdit(bool saving, CFileEdit& edit, QString& path)
{
    if (saving)
        path = edit.GetPath();
    else
        edit.SetPath(path);
}
