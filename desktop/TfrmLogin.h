#pragma once
#include <optional>
#include <string>

#include <QDialog>

#include "core/settings/LoginThrottle.h"
#include "core/settings/Usuario.h"

class ConfigPaths;

class QLabel;
class QLineEdit;
class QPushButton;

// The login at start: a typed login and password checked against the users file, or
// against the one built-in login.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    void retranslate();

    // Shows the dialog modally until a login succeeds (the user) or it is cancelled
    // (none). A users file that cannot be opened is reported first; then only the
    // built-in login can succeed.
    std::optional<Usuario> login(const std::string& usersFile);
    // The same with the users file the folder settings name; folder settings found damaged
    // refuse every login (the users file they named is not known), and say why.
    std::optional<Usuario> login(const ConfigPaths& paths);
    // Where failed logins are counted (tests use a file of their own).
    void setThrottleFile(const std::string& file) { throttle_ = spoolmar::LoginThrottle(file); }

    QLabel* lblLogin = nullptr;
    QLineEdit* LabeledEdit3 = nullptr;  // login
    QLabel* lblSenha = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;  // password
    QPushButton* Button1 = nullptr;     // Login
    QPushButton* Button2 = nullptr;     // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check();

    std::string usersFile_;  // empty while the file could not be opened
    Usuario user_;
    spoolmar::LoginThrottle throttle_{spoolmar::LoginThrottle::defaultFile()};
};
