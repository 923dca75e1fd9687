#include "helpers/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>

ModalAnswerer::ModalAnswerer()
{
    timer_.setInterval(15);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start();
}

QStringList ModalAnswerer::texts() const
{
    QStringList list;
    for (const Box& b : boxes)
        list << b.text;
    return list;
}

void ModalAnswerer::poll()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == busy_ || !w->isVisible())
        return;
    busy_ = w;
    // Answered from a queued call: a timer does not fire again while its own slot runs,
    // and the answer may open the next modal window.
    QMetaObject::invokeMethod(this, [this, w = QPointer<QWidget>(w)] {
        if (w)
            answer(w);
        if (busy_ == w)
            busy_ = nullptr;
    }, Qt::QueuedConnection);
}

void ModalAnswerer::answer(QWidget* w)
{
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        boxes.append({box->windowTitle(), box->text(), box->icon(), box->informativeText()});
        QAbstractButton* button = nullptr;
        if (!answers_.isEmpty())
            button = box->button(answers_.takeFirst());
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (!button)
            button = box->escapeButton();
        if (button)
            button->click();
        else
            box->reject();
    } else if (!handlers_.isEmpty()) {
        handlers_.takeFirst()(w);
    } else if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->reject();  // nobody expected it: do not hang the test
    }
}
