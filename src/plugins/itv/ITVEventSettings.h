#pragma once

// The ITV event control's stored values: profile section "ITVEvent", one
// value per control. The view and each transport page read theirs when
// they are made and write them back when they are destroyed; both pages
// share "ScriptTrigger". The event's texts are 8-bit (Windows-1252), as the
// message file keeps them; the controls show them as wide text.

#include <QString>

#include <string>

namespace orvia::plugins::itv {

inline const QString kSection = QStringLiteral("ITVEvent");

// The view.
inline const QString kTargetIP = QStringLiteral("TargetIP");
inline const QString kTargetPort = QStringLiteral("TargetPort");
inline const QString kTransportA = QStringLiteral("TransportA");
inline const QString kTimelinePause = QStringLiteral("TimelinePause");
inline const QString kTimelineLock = QStringLiteral("TimelineLock");
inline const QString kOnlyRenderITV = QStringLiteral("OnlyRenderITV");
inline const QString kDefaultTargetIP = QStringLiteral("127.0.0.1");
inline const QString kDefaultTargetPort = QStringLiteral("123");

// The link page (transport A).
inline const QString kLinkURL = QStringLiteral("LinkURL");
inline const QString kLinkType = QStringLiteral("LinkType");
inline const QString kDisplayName = QStringLiteral("DisplayName");
inline const QString kViewAsWeb = QStringLiteral("ViewAsWeb");
inline const QString kExpires = QStringLiteral("Expires");
inline const QString kExpirationDate = QStringLiteral("ExpirationDate");
inline const QString kSendSoap = QStringLiteral("SendSoap");

// The package page (transport B).
inline const QString kTargetFileBaseHTML = QStringLiteral("TargetFileBaseHTML");
inline const QString kTargetFileBaseImage = QStringLiteral("TargetFileBaseImage");
inline const QString kEventBasePage = QStringLiteral("EventBasePage");
inline const QString kEventType = QStringLiteral("EventType");

// Both pages.
inline const QString kScriptTrigger = QStringLiteral("ScriptTrigger");

QString ReadText(const QString& key, const QString& defaultValue = {});
void WriteText(const QString& key, const QString& value);
int ReadInt(const QString& key, int defaultValue = 0);
void WriteInt(const QString& key, int value);

// An event's 8-bit text as the controls show it, and back.
QString FromEventText(const std::string& text);
std::string ToEventText(const QString& text);

} // namespace orvia::plugins::itv
