/*
 * Builds an XMP packet as text: a fixed opening with the dc, xmp and pdf namespaces, optional
 * title and creator entries, then the tool's name and one timestamp used for the creation,
 * modification and metadata dates. The result goes back as UTF-8. Each text from the caller passes
 * through escaped, which drops the control characters XML 1.0 refuses and then escapes the markup
 * characters.
 */
#include "desktop/report/PdfMetadata.h"

namespace spoolmar::report {

namespace {

// Control characters are dropped before escaping, so "A<B" followed by a control character becomes
// "A&lt;B".
QString escaped(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    // XML 1.0 takes no control characters but tab, line feed and carriage return.
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            clean += c;
    return clean.toHtmlEscaped();
}

}  // namespace

QByteArray pdfMetadata(const QString& title, const QString& author, const QString& creatorTool,
                       const QDateTime& created)
{
    // The time is carried over to a fixed offset from UTC equal to its own, so the ISO text is
    // written with that offset.
    const QString date = created.toOffsetFromUtc(created.offsetFromUtc()).toString(Qt::ISODate);
    QString xmp = QStringLiteral(
                      "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                      "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                      "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                      "   <dc:format>application/pdf</dc:format>\n");
    // An empty title or author leaves its element out entirely rather than writing it empty.
    if (!title.isEmpty())
        xmp += QStringLiteral("   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
                   .arg(escaped(title));
    if (!author.isEmpty())
        xmp += QStringLiteral("   <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n").arg(escaped(author));
    // arg fills every %1 and every %2 marker, so the tool's name appears twice, and the date three
    // times.
    xmp += QStringLiteral("   <xmp:CreatorTool>%1</xmp:CreatorTool>\n"
                          "   <xmp:CreateDate>%2</xmp:CreateDate>\n"
                          "   <xmp:ModifyDate>%2</xmp:ModifyDate>\n"
                          "   <xmp:MetadataDate>%2</xmp:MetadataDate>\n"
                          "   <pdf:Producer>%1</pdf:Producer>\n"
                          "  </rdf:Description>\n"
                          " </rdf:RDF>\n"
                          "</x:xmpmeta>\n"
                          "<?xpacket end=\"w\"?>")
               .arg(escaped(creatorTool), date);
    return xmp.toUtf8();
}

}  // namespace spoolmar::report
