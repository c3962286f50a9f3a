#include "app/FrameActivation.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orvia {

namespace {

const QString kDialogClass = QStringLiteral("CDialog");
// A window text longer than this is not compared beyond it.
constexpr int kWindowTextLength = 98;

QWidget* FindChildOfClass(QMdiArea& area, const QString& className)
{
    for (QWidget* child : area.findChildren<QWidget*>()) {
        if (WindowClassName(*child) == className)
            return child;
    }
    return nullptr;
}

QWidget* FindDialog(const QString& className, const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (WindowClassName(*top) == className && top->windowTitle().left(kWindowTextLength) == text)
            return top;
    }
    return nullptr;
}

void BringChildForward(QWidget& window)
{
    if (QMdiSubWindow* frame = ChildFrameOf(window)) {
        if (frame->isMinimized())
            frame->showNormal();
        frame->raise();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
    window.setFocus();
}

} // namespace

QMdiSubWindow* ChildFrameOf(QWidget& widget)
{
    for (QWidget* parent = &widget; parent; parent = parent->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parent))
            return frame;
    }
    return nullptr;
}

QString WindowClassName(const QWidget& widget)
{
    if (qobject_cast<const QDialog*>(&widget))
        return kDialogClass;
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status), &std::free);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled.get()) : QString::fromLatin1(typeid(widget).name());
    // The class's own name, without the namespaces around it.
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

CWindowTableEntry* FindWindowEntry(std::vector<CWindowTableEntry>& table, const QString& keyName)
{
    for (CWindowTableEntry& candidate : table) {
        if (candidate.keyName.compare(keyName, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

QWidget* FindEntryWindow(CWindowTableEntry& entry, QMdiArea* area)
{
    if (entry.templateName.isEmpty())
        entry.window = area ? FindChildOfClass(*area, entry.className) : nullptr;
    else
        entry.window = FindDialog(entry.className, entry.templateName);
    return entry.window;
}

bool ActivateTableWindow(std::vector<CWindowTableEntry>& table, QMdiArea* area, const QString& caption)
{
    CWindowTableEntry* entry = FindWindowEntry(table, caption);
    if (!entry)
        return false;
    QWidget* window = FindEntryWindow(*entry, area);
    if (!window)
        return false;
    if (entry->templateName.isEmpty()) {
        // A minimised child window hides its content but stays shown as its
        // frame: its frame tells.
        QMdiSubWindow* frame = ChildFrameOf(*window);
        if (!(frame ? frame->isVisible() : window->isVisible()))
            return false;
        BringChildForward(*window);
        return true;
    }
    if (!window->isVisible())
        return false;
    window->raise();
    window->show();
    return true;
}

} // namespace orvia
