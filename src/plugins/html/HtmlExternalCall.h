#pragma once

// How a page's script reaches the HTML view's automation object, its
// external object (window.external), in either form of the page:
//
//   - the rich-text browser runs no scripts: a link whose address is one
//     assignment "javascript:window.external.<Member>='<text>'" (or with
//     double quotes, an optional ";") sets that member when it is clicked;
//     any other script link is an address like another (and refused);
//   - the web engine runs the page's scripts: the page gets an external
//     object (kExternalScript) whose setters write one console line
//     "orvia-external:<Member>=<text>", which the page hands on.
//
// Members are names of letters and digits; the text is taken as it stands.

#include <QString>
#include <QUrl>

namespace orvia::plugins {

struct HtmlExternalCall
{
    QString member;
    QString value;
};

// The console lines of the web engine's external object start with this.
inline constexpr const char* kExternalMessagePrefix = "orvia-external:";

// The script the web engine runs in every page before the page's own: the
// external object with the view's members ("Status").
const QString& ExternalObjectScript();

// The member set by a clicked link of the rich-text form; false for any
// other address.
bool ParseExternalLink(const QUrl& link, HtmlExternalCall* call);
// The member set by a console line of the web engine's external object;
// false for any other line.
bool ParseExternalMessage(const QString& message, HtmlExternalCall* call);

} // namespace orvia::plugins
