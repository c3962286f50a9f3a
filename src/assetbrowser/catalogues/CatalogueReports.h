#pragma once

// How the catalogues tell the operator what a load did: a failure in a
// message box (the store's own error text under the catalogue's caption,
// or the catalogue's fallback text without one) and the count in the main
// window's status bar.

#include <QString>

#include <functional>
#include <string>

namespace orvia::assetbrowser {

// The main window's status-bar text by default; tests give their own.
using CatalogueStatusSink = std::function<void(const QString& text)>;

// The store's error text (`hardwareError`, when not empty) in a top-most
// warning box captioned `caption`; else `fallback` in the application's
// box.
void ReportCatalogueFailure(const std::string& hardwareError, const char* caption, const QString& fallback);
// The main window's status-bar text; nothing without a main window.
void ShowCatalogueStatus(const QString& text);

} // namespace orvia::assetbrowser
