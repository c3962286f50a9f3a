#include "ui/controls/MultiCombo.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace orvia::ui {

namespace {

// A line without the carriage returns that end it: a line end written as
// CR CR LF (as some converters do) leaves no stray return in an entry.
QString MultiComboWithoutReturn(QString line)
{
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

} // namespace

CMultiCombo::CMultiCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    lineEdit()->setAcceptDrops(true);
    lineEdit()->installEventFilter(this);
}

QStringList CMultiCombo::PastedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    const QString last = lines.takeLast();
    for (QString& line : lines)
        line = MultiComboWithoutReturn(line);
    if (!last.isEmpty())
        lines.push_back(last);
    return lines;
}

QStringList CMultiCombo::FileLines(const QByteArray& contents)
{
    QStringList lines;
    for (const QByteArray& raw : contents.split('\n')) {
        const QString line = MultiComboWithoutReturn(QString::fromUtf8(raw));
        if (!line.isEmpty())
            lines.push_back(line);
    }
    return lines;
}

int CMultiCombo::AddEntries(const QStringList& lines)
{
    addItems(lines);
    if (m_onAdded)
        m_onAdded();
    return static_cast<int>(lines.size());
}

int CMultiCombo::PasteText(const QString& text)
{
    return AddEntries(PastedLines(text));
}

int CMultiCombo::DropFiles(const QStringList& paths)
{
    if (paths.size() != 1 || paths.front().size() >= kMostDroppedPathLength)
        return 0;
    QFile file(paths.front());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return AddEntries(FileLines(file.readAll()));
}

bool CMultiCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit())
        return QComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const QClipboard* clipboard = QApplication::clipboard();
        if (key->matches(QKeySequence::Paste) && clipboard && clipboard->mimeData()
            && clipboard->mimeData()->hasText()) {
            PasteText(clipboard->text());
            return true;
        }
        break;
    }
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (enter->mimeData()->hasUrls()) {
            enter->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasUrls()) {
            QStringList paths;
            for (const QUrl& url : drop->mimeData()->urls())
                paths.push_back(url.toLocalFile());
            DropFiles(paths);
            drop->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace orvia::ui
