#include "qtadapter/ReportText.h"

void reportText(const char* msgid, const QString& text, MsgIcon icon)
{
    reporter().report(Message{msgid, text.toStdString(), icon, appTitle()});
}
