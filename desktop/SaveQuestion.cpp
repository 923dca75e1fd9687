/*
 * Asks whether to save a changed document, after putting its window in front: the nearest
 * multi-document child window is restored and activated, and then its top-level window is raised.
 */
#include "desktop/SaveQuestion.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "core/support/Reporter.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

void bringToFront(QWidget* w)
{
    if (!w)
        return;
    // The walk goes up the parents only to the first QMdiSubWindow; a widget outside any such
    // frame just has its top-level window raised.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(p);
        if (!sub)
            continue;
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        break;
    }
    QWidget* top = w->window();
    if (top->isMinimized())
        top->showNormal();
    top->raise();
    top->activateWindow();
}

SaveAnswer askToSave(QWidget* window, const QString& documentName)
{
    bringToFront(window);
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                    qtr("Do you want to save the changes to %1?")
                        .arg(QStringLiteral("\u201C%1\u201D").arg(documentName)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window ? window->window() : nullptr);
    box.setInformativeText(qtr("Your changes will be lost if you don't save them."));
    box.button(QMessageBox::Save)->setText(qtr("&Save"));
    box.button(QMessageBox::Discard)->setText(qtr("&Discard"));
    box.button(QMessageBox::Cancel)->setText(qtr("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // exec returns the pressed StandardButton; Escape and any other result count as Cancel.
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

} // namespace spoolmar
