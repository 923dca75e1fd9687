#pragma once
#include <QDialog>

class QLabel;

// The about box of every program: borderless, the application title, the logo, what
// the program does and the maker's details; a click anywhere (or any key) closes it.
class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    // descriptionId: the message id of the program's one-line description (mark it with N_).
    explicit TfrmSobre(const char* descriptionId, QWidget* parent = nullptr);
    void retranslate();

    QLabel* lblTitulo = nullptr;
    QLabel* lblVersao = nullptr;
    QLabel* lblEmpresa = nullptr;
    QLabel* lblDescricao = nullptr;
    QLabel* lblFechar = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const char* descriptionId_;
    QWidget* logo_ = nullptr;
};
