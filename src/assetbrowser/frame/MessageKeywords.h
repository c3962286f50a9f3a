#pragma once

// The keywords the browser gives a message it catalogues itself: "\\"
// followed by " " and each text line of the message's text windows in
// scene order, at most 250 characters. Keywords that start with "\\" (or
// none) are the browser's own and are made again whenever the message is
// catalogued again; typed keywords are kept.

#include <QString>

class CSceneGraph;

namespace orvia::assetbrowser {

inline constexpr int kMessageKeywordsMax = 250;

// The keywords of the scene's texts ("\\" alone without a scene or text).
QString MessageKeywordsOfScene(CSceneGraph* scene);
// Empty, or made by the browser.
bool IsAutoKeywords(const QString& keywords);

} // namespace orvia::assetbrowser
