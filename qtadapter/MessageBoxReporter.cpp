#include "qtadapter/MessageBoxReporter.h"

#include <QMessageBox>

void MessageBoxReporter::report(const Message& m)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (m.icon) {
    case MsgIcon::Error: icon = QMessageBox::Critical; break;
    case MsgIcon::Warning: icon = QMessageBox::Warning; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    case MsgIcon::None: break;
    }
    QMessageBox box(icon, QString::fromStdString(m.caption), QString::fromStdString(m.text),
                    QMessageBox::Ok, parent_.data());
    box.exec();
}
