#pragma once

// The window table: which registry key, shown flag, window class, template
// name and View-menu command belong to each kind of window of the main
// window. Built at the end of start-up, emptied at shutdown; the window
// layout and the View menu read it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace orvia {

// The application's shown flags that the table points at.
struct WindowShownFlags
{
    bool canvas = true;
    bool keyframeGraph = false;
    bool timeline = false;
    bool sceneGraph = false;
    bool sceneTree = false;
    bool propertySheet = true;
    bool playlist = false;
    bool browsers = false;
    // The shared flag of kinds that keep none of their own.
    bool dummy = false;
};

struct CWindowTableEntry
{
    QString keyName;
    bool* shown = nullptr;
    QString className;
    QString templateName;
    uint32_t commandId = 0;
    bool flag = false;
    // The window the last search for this entry found (null: none).
    QPointer<QWidget> window;
};

// The thirteen entries, in table order, pointing into `flags`.
std::vector<CWindowTableEntry> BuildWindowTable(WindowShownFlags& flags);

} // namespace orvia
