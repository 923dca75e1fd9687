#pragma once
#include <QDialog>

class QLabel;

// The about box: borderless, the application title, the logo and the maker's details;
// a click anywhere (or any key) closes it.
class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget* parent = nullptr);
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
    QWidget* logo_ = nullptr;
};
