/*
 * Copies a caption without its mnemonic marks: each '&' that has a following character is dropped
 * and that character is kept.
 */
#include "qtadapter/PlainCaption.h"

QString plainCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;  // "&x" is x, "&&" is one '&'
        out += caption[i];
    }
    return out;
}
