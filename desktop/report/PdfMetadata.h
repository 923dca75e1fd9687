#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace spoolmar::report {

// The document's metadata as an XMP packet, the PDF's own metadata stream: title,
// author (readers show dc:creator as the Author), the program that made it and when.
// QPdfWriter of this Qt has no author of its own; its XMP stream carries one.
QByteArray pdfMetadata(const QString& title, const QString& author, const QString& creatorTool,
                       const QDateTime& created);

}  // namespace spoolmar::report
