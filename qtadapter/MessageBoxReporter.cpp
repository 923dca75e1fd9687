/*
 * Turns a library Message into a modal Qt message box over the reporter's window, first logging
 * errors (id and shown text) and warnings (id only) to the errors category.
 */
#include "qtadapter/MessageBoxReporter.h"

#include <QMessageBox>

#include "qtadapter/EventLog.h"

void MessageBoxReporter::report(const Message& m)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (m.icon) {
    case MsgIcon::Error: icon = QMessageBox::Critical; break;
    case MsgIcon::Warning: icon = QMessageBox::Warning; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    case MsgIcon::None: break;
    }
    // What the user was told, in the log's language (the message id) and as shown.
    if (m.icon == MsgIcon::Error)
        qCWarning(logErrors).noquote() << QString::fromStdString(m.id) << "(shown:" << QString::fromStdString(m.text) + ")";
    else if (m.icon == MsgIcon::Warning)
        qCInfo(logErrors).noquote() << "notice:" << QString::fromStdString(m.id);
    // parent_ is a QPointer, so if the window is destroyed before a report, data() gives null and
    // the box opens without a parent.
    QMessageBox box(icon, QString::fromStdString(m.caption), QString::fromStdString(m.text),
                    QMessageBox::Ok, parent_.data());
    if (!m.detail.empty())
        box.setInformativeText(QString::fromStdString(m.detail));
    box.exec();
}
