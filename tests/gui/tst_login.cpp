// The login dialog: the built-in login, users from the file, wrong attempts and a
// users file that cannot be opened.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "core/settings/ConfigPaths.h"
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

QString probeLogin(const QString& path);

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
        // The built-in login only where the users file is empty (zeros are damage).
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
        writeUsersFile(noUsers, {});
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

    // A users file that is there but cannot be read, or is damaged, may hold users: nobody
    // logs in (the built-in login neither), and the user is told why before any dialog.
    void damagedUsersFileLetsNobodyIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("shorter than a record") << "short" << "is damaged";
        QTest::newRow("not whole records") << "ragged" << "is damaged";
        QTest::newRow("a folder") << "folder" << "is not a regular file";
        QTest::newRow("a FIFO") << "fifo" << "is not a regular file";
        QTest::newRow("a link to /dev/zero") << "zero" << "is not a regular file";
    }

    void damagedUsersFileLetsNobodyIn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("users.dat");
        if (kind == "short")
            QVERIFY(writeText(path, "overseerx"));
        else if (kind == "ragged")
            QVERIFY(writeText(path, QByteArray(564 + 10, 'a')));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link("/dev/zero", path));
        ModalAnswerer answers;
        // Were the dialog shown, it would try the built-in login.
        answers.handleNext(typeAndLogin("overseerx", "kvb71"));
        TfrmLogin dlg;
        QVERIFY(!dlg.login(path.toStdString()).has_value());
        QCOMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes[0].text.contains(reason), qPrintable(answers.boxes[0].text));
        QVERIFY(answers.boxes[0].text.contains(path));
        QVERIFY(answers.boxes[0].text.contains("Nobody can log in"));
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
    }

    // Zeros where records should be (what a crash leaves), and folder settings cut short
    // before their users entry: the built-in login stays shut, and the user is told why.
    void crashDamageShutsTheBuiltInLogin()
    {
        QTemporaryDir dir;
        const QString zeros = dir.filePath("users.dat");
        QVERIFY(writeText(zeros, QByteArray(1692, '\0')));
        {
            ModalAnswerer answers;
            answers.handleNext(typeAndLogin("overseerx", "kvb71"));
            TfrmLogin dlg;
            QVERIFY(!dlg.login(zeros.toStdString()).has_value());
            QCOMPARE(answers.boxes.size(), 1);
            QVERIFY2(answers.boxes[0].text.contains("is damaged") && answers.boxes[0].text.contains(zeros),
                     qPrintable(answers.boxes[0].text));
        }
        // A Paths.ini cut in the middle of its ships line; users.dat is whole beside it.
        QVERIFY(QFile::copy(users_, dir.filePath("whole.dat")));
        const QByteArray whole = "[PATHS]\nestruturas=/s.xml\nnavios=/data/ships/\nusuarios=" +
                                 dir.filePath("whole.dat").toUtf8() + "\nimagem=\nimageActive=0\n";
        QVERIFY(writeText(dir.filePath("Paths.ini"), whole.left(whole.indexOf("ships/"))));
        ConfigPaths paths;
        paths.arqIni = dir.filePath("Paths.ini").toStdString();
        paths.ler();
        for (int run = 0; run < 2; ++run) {  // and again at the next start
            ModalAnswerer answers;
            answers.handleNext(typeAndLogin("overseerx", "kvb71"));
            TfrmLogin dlg;
            QVERIFY(!dlg.login(paths).has_value());
            QCOMPARE(answers.boxes.size(), 1);
            QVERIFY2(answers.boxes[0].text.contains("damaged or incomplete") &&
                         answers.boxes[0].text.contains("Paths.ini.damaged"),
                     qPrintable(answers.boxes[0].text));
            paths.ler();
        }
        QVERIFY(!QFile::exists(dir.filePath("Paths.ini")));
        QCOMPARE(fileBytes(dir.filePath("Paths.ini.damaged")), whole.left(whole.indexOf("ships/")));
    }

    // After a few failures each further try of that login waits, and is not even checked:
    // the right password is refused too until the wait is over. Other logins go on.
    void guessingIsSlowedDown()
    {
        QTemporaryDir dir;
        ModalAnswerer answers;
        TfrmLogin dlg;
        dlg.setThrottleFile(dir.filePath("failures.ini").toStdString());
        for (int i = 0; i < 3; ++i)
            answers.handleNext(typeAndLogin("bruno", "guess" + QString::number(i)));
        answers.handleNext(typeAndLogin("bruno", "pw2"));
        answers.handleNext(typeAndLogin("ana", "segredo"));
        const auto user = dlg.login(users_.toStdString());
        QVERIFY(user.has_value());
        QCOMPARE(QString::fromStdString(user->getLogin()), QString("ana"));
        QCOMPARE(answers.texts().size(), 4);
        QCOMPARE(answers.texts().mid(0, 3), QStringList(3, "Login or password is incorrect!"));
        QVERIFY2(answers.texts()[3].startsWith("Too many failed logins for bruno. Try again in"),
                 qPrintable(answers.texts()[3]));
    }

    // Another account's users file (mode 0600): for this one it cannot be read. As root
    // the check runs as "nobody" in a process of its own.
    void usersFileOfAnotherAccount()
    {
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther
                                              | QFile::ReadOther);
        const QString path = dir.filePath("users.dat");
        QVERIFY(QFile::copy(users_, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QString told;
        if (::geteuid() == 0) {
            QProcess probe;
            probe.start(QStringLiteral("setpriv"), {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                                    QCoreApplication::applicationFilePath(), "--login-probe", path});
            QVERIFY(probe.waitForFinished(60000));
            QCOMPARE(probe.exitCode(), 0);
            told = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        } else {
            told = probeLogin(path);
        }
        QVERIFY2(told.startsWith("refused: The users file " + path + " cannot be read"), qPrintable(told));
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

// The login on path as another account would see it: "refused: <message>" when nobody
// may log in, else what the dialog ended with.
QString probeLogin(const QString& path)
{
    ModalAnswerer answers;
    answers.handleNext(typeAndLogin("overseerx", "kvb71"));
    TfrmLogin dlg;
    const auto user = dlg.login(path.toStdString());
    if (user)
        return QStringLiteral("logged in as ") + QString::fromStdString(user->getLogin());
    return QStringLiteral("refused: ") + answers.texts().join(QStringLiteral(" | ")).replace('\n', ' ');
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--login-probe") == 0) {
        initGuiTests();
        std::printf("%s\n", qPrintable(probeLogin(QString::fromLocal8Bit(argv[2]))));
        return 0;
    }
    TestLogin t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_login.moc"
