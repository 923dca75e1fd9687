#pragma once
#include <functional>

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

// Answers modal windows while a test runs a command that opens them: message boxes
// are recorded and answered, other dialogs go to the handlers queued for them.
class ModalAnswerer : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QString detail;  // the informative text under the main one
    };

    ModalAnswerer();

    // Answer for the next message box (first queued, first used); without one the box
    // gets Ok, or its escape button.
    void answerNext(QMessageBox::StandardButton b) { answers_.append(b); }
    // Handler for the next modal window that is not a message box; it must end it.
    void handleNext(std::function<void(QWidget*)> handler) { handlers_.append(std::move(handler)); }

    QList<Box> boxes;
    QStringList texts() const;
    void clear() { boxes.clear(); }

private:
    void poll();
    void answer(QWidget* w);

    QTimer timer_;
    QList<QMessageBox::StandardButton> answers_;
    QList<std::function<void(QWidget*)>> handlers_;
    QPointer<QWidget> busy_;
};
