// The login dialog: the built-in login, users from the file, wrong attempts and a
// users file that cannot be opened.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "desktop/TfrmLogin.h"

using namespace GuiTestSupport;

namespace {

// Types a login and password into the dialog and presses the Login button.
std::function<void(QWidget*)> typeAndLogin(const QString& login, const QString& password)
{
    return [login, password](QWidget* w) {
        auto* dlg = qobject_cast<TfrmLogin*>(w);
        QVERIFY(dlg);
        dlg->LabeledEdit3->setText(login);
        dlg->LabeledEdit1->setText(password);
        dlg->Button1->click();
    };
}

std::function<void(QWidget*)> cancel()
{
    return [](QWidget* w) { qobject_cast<TfrmLogin*>(w)->Button2->click(); };
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString users_;

private slots:
    void initTestCase()
    {
        initGuiTests();
        QVERIFY(dir_.isValid());
        users_ = dir_.filePath("users.dat");
        // Two records of the same login: the first one counts.
        writeUsersFile(users_, {makeUser("ana", "segredo", "Ana Maria", "pt_BR", "/data/ships/", 1, 0, 1),
                                makeUser("bruno", "pw2", "Bruno", "en", "", 0, 1, 0),
                                makeUser("ana", "other", "Second Ana", "en", "", 0, 0, 0)});
    }

    void dialogTexts()
    {
        TfrmLogin dlg;
        QCOMPARE(dlg.windowTitle(), QString("Login - Spoolmar "));
        QCOMPARE(dlg.lblLogin->text(), QString("Login"));
        QCOMPARE(dlg.lblSenha->text(), QString("Password"));
        QCOMPARE(dlg.Button1->text(), QString("Login"));
        QCOMPARE(dlg.Button2->text(), QString("Cancel"));
        QCOMPARE(dlg.LabeledEdit1->echoMode(), QLineEdit::Password);
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void goodLogins_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("permissions");  // bits 0..2
        QTest::addColumn<bool>("withUsers");
        // The built-in login only where the users file names nobody.
        QTest::newRow("built-in") << "overseerx" << "kvb71" << "Corvane" << "" << 7 << false;
        QTest::newRow("first of two records") << "ana" << "segredo" << "Ana Maria" << "pt_BR" << 5 << true;
        QTest::newRow("another user") << "bruno" << "pw2" << "Bruno" << "en" << 2 << true;
    }

    void goodLogins()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, fullName);
        QFETCH(QString, language);
        QFETCH(int, permissions);
        QFETCH(bool, withUsers);
        const QString noUsers = dir_.filePath("no-users.dat");
        writeUsersFile(noUsers, {Usuario{}});
        ModalAnswerer answers;
        answers.handleNext(typeAndLogin(login, password));
        TfrmLogin dlg;
        const auto user = dlg.login((withUsers ? users_ : noUsers).toStdString());
        QVERIFY(user.has_value());
        QCOMPARE(answers.boxes.size(), 0);
        QCOMPARE(QString::fromStdString(user->getNomeCompleto()), fullName);
        QCOMPARE(QString::fromStdString(user->getIdioma()), language);
        QCOMPARE(user->permissoes[0] + 2 * user->permissoes[1] + 4 * user->permissoes[2], permissions);
    }

    // The users of the demo file log in as the README says.
    void demoUsers_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("language");
        QTest::newRow("planner") << "planner" << "plan2024" << "Paula Planner" << "en";
        QTest::newRow("shipeditor") << "shipeditor" << "hull2024" << "Sergio Lima" << "pt_BR";
    }

    void demoUsers()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, fullName);
        QFETCH(QString, language);
        ModalAnswerer answers;
        answers.handleNext(typeAndLogin(login, password));
        TfrmLogin dlg;
        const auto user = dlg.login(SPOOLMAR_EXAMPLES "/users.dat");
        QVERIFY(user.has_value());
        QCOMPARE(QString::fromStdString(user->getNomeCompleto()), fullName);
        QCOMPARE(QString::fromStdString(user->getIdioma()), language);
    }

    // Wrong password, a login differing only in letter case, a built-in login with the
    // wrong password: the same message, both edits emptied, the dialog still open.
    void wrongAttemptsThenCancel()
    {
        ModalAnswerer answers;
        TfrmLogin dlg;
        QString afterLogin = "x", afterPassword = "x";
        bool focusOnLogin = false;
        auto check = [&](QWidget*) {
            afterLogin = dlg.LabeledEdit3->text();
            afterPassword = dlg.LabeledEdit1->text();
            focusOnLogin = dlg.focusWidget() == dlg.LabeledEdit3;
        };
        answers.handleNext(typeAndLogin("ana", "wrong"));
        answers.handleNext([&](QWidget* w) { check(w); typeAndLogin("ANA", "segredo")(w); });
        answers.handleNext(typeAndLogin("overseerx", "KVB71"));
        // Right, but this file names users: the built-in login is not open here.
        answers.handleNext(typeAndLogin("overseerx", "kvb71"));
        answers.handleNext(cancel());
        const auto user = dlg.login(users_.toStdString());
        QVERIFY(!user.has_value());
        QCOMPARE(answers.texts(), QStringList(4, "Login or password is incorrect!"));
        QCOMPARE(answers.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(answers.boxes.first().title, QString("Spoolmar - Shipment Editor v 1.2.2"));
        QCOMPARE(afterLogin, QString());
        QCOMPARE(afterPassword, QString());
        QVERIFY(focusOnLogin);
    }

    // Without a users file only the built-in login works, after one message.
    void missingUsersFile()
    {
        const std::string missing = dir_.filePath("none/users.dat").toStdString();
        {
            ModalAnswerer answers;
            answers.handleNext(typeAndLogin("ana", "segredo"));
            answers.handleNext(typeAndLogin("overseerx", "kvb71"));
            TfrmLogin dlg;
            const auto user = dlg.login(missing);
            QVERIFY(user.has_value());
            QCOMPARE(QString::fromStdString(user->getLogin()), QString("Corvane"));
            QCOMPARE(answers.texts(),
                     QStringList({"Couldn't open users file!", "Login or password is incorrect!"}));
        }
    }

    // Enter in the password box runs the check.
    void enterKeyLogsIn()
    {
        ModalAnswerer answers;
        answers.handleNext([](QWidget* w) {
            auto* dlg = qobject_cast<TfrmLogin*>(w);
            dlg->LabeledEdit3->setText("bruno");
            dlg->LabeledEdit1->setText("pw2");
            QTest::keyClick(dlg->LabeledEdit1, Qt::Key_Return);
        });
        TfrmLogin dlg;
        const auto user = dlg.login(users_.toStdString());
        QVERIFY(user.has_value());
        QCOMPARE(QString::fromStdString(user->getLogin()), QString("bruno"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
