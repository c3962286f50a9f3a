#pragma once

// orvia::BuildTemplateDataCommand: the remote-control record command that
// saves a template data message: "W\<template>\<file>", then for each field
// a backslash and its value, then "\\" and CR LF. Fields end at the first
// empty entry of `values` that stands for a missing field (pass only the
// fields to store).
//
// The backslash separates the command's fields and CR LF ends it, so a
// template name, file or field value holding a backslash, CR or LF would
// forge further fields or a second command: such a command is refused
// (nullopt), with the reason in `refused`.

#include <QString>
#include <QStringList>

#include <optional>

namespace orvia {

std::optional<QString> BuildTemplateDataCommand(const QString& templateName, const QString& file,
                                                const QStringList& values, QString* refused = nullptr);

} // namespace orvia
