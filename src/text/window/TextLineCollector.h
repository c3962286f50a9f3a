#pragma once

// CTextLineCollector: the plain text lines of a scene's text windows, as the
// message browser describes a message by them. Free characters give one
// line per row (kept as they are); every template gives one trimmed line
// per template row (underline entries and deleted characters left out).
// Clocks and timers are skipped; formatting and embedded objects ignored.
//
// The lists answered are the collector's own: valid until the next call that
// refills the same list. Every collecting call answers null without a scene
// or when its list holds no line.

#include <QString>
#include <QStringList>

#include <cstdint>

class CSceneGraph;
class CWindow2D;

class CTextLineCollector
{
public:
    // `scene`: the canvas view's current scene (nothing is collected without one).
    explicit CTextLineCollector(CSceneGraph* scene);

    // Appends the non-empty strings of `source` to `dest`; null for a null `dest`.
    static QStringList* AppendNonEmpty(QStringList* dest, const QStringList* source);

    const QStringList* CollectFreeTextLines(CWindow2D* window);
    const QStringList* CollectTemplateLines(CWindow2D* window, int32_t region);
    // Null `window`: the scene's lines.
    const QStringList* CollectWindowLines(CWindow2D* window);
    const QStringList* CollectSceneLines();

private:
    static const QStringList* NonEmptyOrNull(const QStringList& lines);

    QString m_line;
    QStringList m_regionLines;
    QStringList m_windowLines;
    QStringList m_sceneLines;
    int32_t m_row = 0;
    CSceneGraph* m_scene;
};
