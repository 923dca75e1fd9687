/*
 * Both helpers build a Message titled with the application title for the current reporter; the
 * field variant translates the id itself and adds the caption, without its mnemonic, as the
 * detail.
 */
#include "qtadapter/ReportText.h"

#include "qtadapter/PlainCaption.h"
#include "qtadapter/QtTranslation.h"

void reportText(const char* msgid, const QString& text, MsgIcon icon)
{
    reporter().report(Message{msgid, text.toStdString(), icon, appTitle()});
}

void reportFieldMessage(const char* msgid, const QString& caption, MsgIcon icon)
{
    reporter().report(Message{msgid, qtr(msgid).toStdString(), icon, appTitle(),
                              qtr("Field: %1").arg(plainCaption(caption)).toStdString()});
}
