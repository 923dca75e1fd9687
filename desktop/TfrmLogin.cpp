/*
 * Runs the login dialog. The users file is checked first: a missing file still lets the login go
 * on with the built-in login only, while a file that exists but cannot be used refuses every
 * login. Damaged folder settings refuse as well. check() throttles repeated failures per login
 * name, asks checkLogin to verify the pair and accepts the dialog only on success. login() resets
 * the fields and the user before each exec and returns the user only when the dialog was accepted.
 */
#include "desktop/TfrmLogin.h"
#include "desktop/SettingsNoticeText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/settings/ConfigPaths.h"
#include "core/settings/UsersFile.h"
#include "core/support/Reporter.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace {

// Tells the user why nobody can log in with the users file at path; false when the login
// may go on (with the file, or with the built-in login only when there is no file).
bool refuseUsersFile(const std::string& path, bool& fileReadable)
{
    using namespace spoolmar::users;
    Records records;
    const QString shown = QString::fromLocal8Bit(path.c_str());
    // Cleared first, so every refusing branch, and a missing file, leave it false.
    fileReadable = false;
    switch (readUsersFile(path, records)) {
    case UsersFileState::Ok:
        fileReadable = true;
        return false;
    case UsersFileState::Missing:
        // A missing file is reported, yet the login goes on; with no readable file only the
        // built-in login can match.
        spoolmar::reportSettingsNotice({spoolmar::SettingsFault::UsersFileUnopened, path, {}});
        return false;
    case UsersFileState::NotRegular:
        reportText("The users file %1 is not a regular file.\nNobody can log in until it is mended.",
                   qtr("The users file %1 is not a regular file.\nNobody can log in until it is mended.").arg(shown),
                   MsgIcon::Error);
        return true;
    case UsersFileState::Unreadable:
        reportText("The users file %1 cannot be read (no permission, or a read error).\nNobody can log in until it is "
                   "mended.",
                   qtr("The users file %1 cannot be read (no permission, or a read error).\nNobody can log in until "
                       "it is mended.")
                       .arg(shown),
                   MsgIcon::Error);
        return true;
    case UsersFileState::NoLogin:
        reportText("The users file %1 is damaged: a record holds no login (zeros where a user should be).\nNobody "
                   "can log in until it is mended.",
                   qtr("The users file %1 is damaged: a record holds no login (zeros where a user should be).\n"
                       "Nobody can log in until it is mended.")
                       .arg(shown),
                   MsgIcon::Error);
        return true;
    case UsersFileState::BadLength:
        reportText("The users file %1 is damaged: its length is not a whole number of user records.\nNobody can log "
                   "in until it is mended.",
                   qtr("The users file %1 is damaged: its length is not a whole number of user records.\nNobody can "
                       "log in until it is mended.")
                       .arg(shown),
                   MsgIcon::Error);
        return true;
    }
    // A state outside the listed ones refuses the login.
    return true;
}

}  // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    // A title bar without buttons: the dialog ends through its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    lblLogin = new QLabel(this);
    LabeledEdit3 = new QLineEdit(this);
    LabeledEdit3->setObjectName(QStringLiteral("LabeledEdit3"));
    // Both fields take at most 49 characters.
    LabeledEdit3->setMaxLength(49);
    lblLogin->setBuddy(LabeledEdit3);
    lblSenha = new QLabel(this);
    LabeledEdit1 = new QLineEdit(this);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit1->setMaxLength(49);
    LabeledEdit1->setEchoMode(QLineEdit::Password);
    lblSenha->setBuddy(LabeledEdit1);
    auto* buttons = new QDialogButtonBox(this);
    // Its click runs check rather than closing the dialog: the box's accepted signal is not
    // connected, so only check() calls accept.
    Button1 = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = buttons->addButton(QDialogButtonBox::Cancel);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Enter in either edit box presses Login; Cancel never takes Enter.
    Button1->setDefault(true);
    Button2->setAutoDefault(false);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(3);
    fields->addWidget(lblLogin);
    fields->addWidget(LabeledEdit3);
    fields->addSpacing(8);
    fields->addWidget(lblSenha);
    fields->addWidget(LabeledEdit1);


    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(18, 16, 18, 14);
    all->addLayout(fields);
    all->addSpacing(12);
    all->addWidget(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TfrmLogin::check);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    retranslate();
}

void TfrmLogin::retranslate()
{
    setWindowTitle(qtr("Login - Spoolmar "));
    lblLogin->setText(qtr("Login"));
    lblSenha->setText(qtr("Password"));
    Button1->setText(qtr("Login"));
    Button2->setText(qtr("Cancel"));
    // The field is at least 240 pixels wide, or the title's width plus 120 when that is wider, so
    // a long translated title is not cut off.
    LabeledEdit3->setMinimumWidth(qMax(240, fontMetrics().horizontalAdvance(windowTitle()) + 120));
}

std::optional<Usuario> TfrmLogin::login(const std::string& usersFile)
{
    // A users file that exists but cannot be read or is damaged shuts the door: the
    // built-in login would otherwise open, with every right, a machine that has users.
    // Without any file only the built-in login can succeed.
    bool readable = false;
    if (refuseUsersFile(usersFile, readable))
        return std::nullopt;
    // An empty path means only the built-in login can match in checkLogin.
    usersFile_ = readable ? usersFile : std::string();

    // Reset before each run, so a cancelled dialog never returns an earlier user.
    user_ = Usuario{};
    LabeledEdit3->clear();
    LabeledEdit1->clear();
    LabeledEdit3->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return user_;
}

std::optional<Usuario> TfrmLogin::login(const ConfigPaths& paths)
{
    // Damaged folder settings refuse the login before the users file is even looked at.
    if (!paths.damaged.empty()) {
        qCWarning(logLogin).noquote() << "no login: the folder settings" << QString::fromStdString(paths.damaged)
                                      << "are damaged";
        const QString file = QString::fromLocal8Bit(paths.damaged.c_str());
        const QString aside = QString::fromLocal8Bit(paths.damagedAside.c_str());
        reportText("The folder settings file %1 is damaged or incomplete; it is kept as %2.\nNobody can log in until "
                   "it is mended.",
                   qtr("The folder settings file %1 is damaged or incomplete; it is kept as %2.\nNobody can log in "
                       "until it is mended.")
                       .arg(file, aside.isEmpty() ? file : aside),
                   MsgIcon::Error);
        return std::nullopt;
    }
    return login(paths.usuarios);
}

void TfrmLogin::check()
{
    const std::string name = LabeledEdit3->text().toStdString();
    const QString shownName = LabeledEdit3->text();
    // Guessing is slowed down per login name, across every program of this user; the
    // password is not even looked at while the wait lasts.
    if (const int wait = throttle_.secondsToWait(name, std::time(nullptr)); wait > 0) {
        qCInfo(logLogin).noquote() << "login refused for" << shownName << "- too many failed tries, wait" << wait
                                   << "s";
        reportText("Too many failed logins for %1. Try again in %2 seconds.",
                   qtr("Too many failed logins for %1. Try again in %2 seconds.").arg(shownName).arg(wait),
                   MsgIcon::Error);
        LabeledEdit1->clear();
        LabeledEdit1->setFocus();
        return;
    }
    Usuario found;
    // An empty path matches only the built-in login.
    const LoginResult r = checkLogin(usersFile_, name, LabeledEdit1->text().toStdString(), found);
    if (r == LoginResult::Ok) {
        throttle_.succeeded(name);
        user_ = found;
        accept();
        return;
    }
    // Each failure is recorded with its time, and the next check may then have to wait.
    throttle_.failed(name, std::time(nullptr));
    // Who tried, never with what: the password stays out of the log.
    qCWarning(logLogin).noquote() << "login refused for" << shownName
                                  << (r == LoginResult::NoFile ? "(users file not read)" : "(wrong login or password)");
    reportMessage("Login or password is incorrect!", MsgIcon::Error);
    // Both fields are cleared and the focus returns to the login field for the next try.
    LabeledEdit3->clear();
    LabeledEdit1->clear();
    LabeledEdit3->setFocus();
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the available area of its own screen each time it is shown.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    LabeledEdit3->setFocus();
}
