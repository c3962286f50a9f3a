#pragma once

// ReadDataFile: the whole of a data source's file, opened read-only, never
// through a FIFO, device or folder (only a regular file is read, after the
// open, so that no open blocks), at most kMaxDataFileBytes.

#include <QByteArray>
#include <QString>

#include <cstdint>

constexpr int64_t kMaxDataFileBytes = 64 * 1024 * 1024;

// False with `error` set when the file cannot be read.
bool ReadDataFile(const QString& path, QByteArray* bytes, QString* error);
