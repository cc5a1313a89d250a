#pragma once

#include "platform/status.h"

#include <QByteArray>
#include <QString>

namespace kestrane::spreadsheets {

// The bytes of an OLE2 compound file holding one stream `streamName` with
// `contents` (written by libgsf's MS-OLE writer).
Result<QByteArray> compoundFileWithStream(const QString& streamName, const QByteArray& contents);

}  // namespace kestrane::spreadsheets
