// How the ship editor starts: only beside a running shipment editor, once, with the
// shipment editor's argument, and with the user that the shipment editor hands over.
#include <QHostAddress>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "core/settings/UserMessage.h"
#include "desktop/UserDataClient.h"
#include "helpers/HullformTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "qtadapter/InstanceLock.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/app/StartCheck.h"
#include "ship_editor/document/ShipDocument.h"

using namespace spoolmar::hullform;
using HullformTestSupport::user;

namespace {

// A user-data server on a free port that sends one message to whoever connects.
struct FakeShipmentEditor {
    QTcpServer server;
    QByteArray message;
    explicit FakeShipmentEditor(QByteArray m) : message(std::move(m))
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* s = server.nextPendingConnection())
                s->write(message);
        });
        server.listen(QHostAddress::LocalHost, 0);
    }
};

}  // namespace

class TestHullformStart : public QObject {
    Q_OBJECT

    // Runs the real program with its locks in folder; returns once it ended or said
    // something on its error output (a refusal box would then wait for a click).
    struct Run {
        bool ended = false;
        int exitCode = -1;
        QString errors;
    };
    Run runProgram(const QString& folder, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(HULLFORM_BIN), args);
        Run r;
        if (!p.waitForStarted(30000))
            return r;
        QByteArray said;
        while (p.state() != QProcess::NotRunning && said.isEmpty()) {
            if (!p.waitForReadyRead(30000))
                break;
            said += p.readAllStandardError();
        }
        said += p.readAllStandardError();
        r.errors = QString::fromLocal8Bit(said);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(30000);
            return r;
        }
        r.ended = true;
        r.exitCode = p.exitCode();
        return r;
    }

private slots:
    void initTestCase() { HullformTestSupport::initTests(); }

    // The three checks in order, in this process: the locks of one folder.
    void checksInOrder()
    {
        QTemporaryDir dir;
        InstanceLock spoolmar(QStringLiteral("Spoolmar"), dir.path());
        InstanceLock other(QStringLiteral("ENavio"), dir.path());
        InstanceLock own(QStringLiteral("ENavio"), dir.path());

        QCOMPARE(checkStart({QStringLiteral("1")}, own, dir.path()), StartRefusal::ShipmentEditorNotRunning);
        QVERIFY(!own.isHeld());
        QVERIFY(spoolmar.tryAcquire());
        QVERIFY(other.tryAcquire());
        QCOMPARE(checkStart({QStringLiteral("1")}, own, dir.path()), StartRefusal::AlreadyRunning);
        other.release();

        const struct {
            QStringList args;
            StartRefusal expected;
        } cases[] = {
            {{}, StartRefusal::WrongArgument},
            {{QStringLiteral("2")}, StartRefusal::WrongArgument},
            {{QStringLiteral("ship.vdn")}, StartRefusal::WrongArgument},
            {{QStringLiteral("1")}, StartRefusal::None},
        };
        for (const auto& c : cases) {
            QCOMPARE(checkStart(c.args, own, dir.path()), c.expected);
            // Refused, the ship editor's own lock is given back; accepted, it is kept.
            QCOMPARE(own.isHeld(), c.expected == StartRefusal::None);
        }
        QVERIFY(refusalText(StartRefusal::ShipmentEditorNotRunning) == std::string("Spoolmar not active"));
        QVERIFY(refusalText(StartRefusal::WrongArgument) ==
                std::string("Can't load the Editor from the executable"));
        QVERIFY(!refusalText(StartRefusal::AlreadyRunning));
    }

    // The program itself: refusals as a user starting it by hand would meet them.
    void realProgramRefuses()
    {
        QTemporaryDir dir;
        Run alone = runProgram(dir.path(), {QStringLiteral("1")});
        QVERIFY2(alone.errors.contains(QStringLiteral("Spoolmar not active")), qPrintable(alone.errors));

        InstanceLock spoolmar(QStringLiteral("Spoolmar"), dir.path());
        QVERIFY(spoolmar.tryAcquire());
        Run byHand = runProgram(dir.path(), {});
        QVERIFY2(byHand.errors.contains(QStringLiteral("Can't load the Editor from the executable")),
                 qPrintable(byHand.errors));

        // A second ship editor ends at once without a word.
        InstanceLock first(QStringLiteral("ENavio"), dir.path());
        QVERIFY(first.tryAcquire());
        Run second = runProgram(dir.path(), {QStringLiteral("1")});
        QVERIFY(second.ended);
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(second.errors.isEmpty(), qPrintable(second.errors));
    }

    // The user arrives over a real connection: their rights and language apply.
    void userFromTheShipmentEditor()
    {
        Usuario ana = user("ana", "111", "pt_BR");
        ana.setNomeCompleto("Ana Lima");
        ana.setUltimaPasta("/home/ana/ships");
        FakeShipmentEditor server(QByteArray::fromStdString(buildUserMessage(ana)));
        QVERIFY(server.server.isListening());

        TfrmMain window;
        window.paths.arqIni = "/nonexistent/Paths.ini";
        QVERIFY(!window.ActNovo->isEnabled());
        QVERIFY(window.lblReadOnly->isVisibleTo(&window));
        window.userClient().setPort(server.server.serverPort());
        window.connectToShipmentEditor();
        QTRY_VERIFY(window.document().user().has_value());
        const Usuario& got = *window.document().user();
        QCOMPARE(got.getLogin(), std::string("ana"));
        QCOMPARE(got.getNomeCompleto(), std::string("Ana Lima"));
        QCOMPARE(got.getUltimaPasta(), std::string("/home/ana/ships"));
        QVERIFY(got.hasAllPermissions());
        QVERIFY(window.ActNovo->isEnabled());
        QVERIFY(window.ActLangPT->isChecked());
        QVERIFY(window.windowTitle().contains(QStringLiteral("Editor de Navios")));
        QVERIFY(!window.lblReadOnly->isVisibleTo(&window));
        applyLanguage("en");
    }

    // No shipment editor answering: the window says so and stays read-only.
    void noServer()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        TfrmMain window;
        window.userClient().setPort(port);
        window.connectToShipmentEditor();
        QTRY_VERIFY(window.lblReadOnly->text().startsWith(QStringLiteral("The shipment editor did not hand over")));
        QVERIFY(!window.ActNovo->isEnabled());
    }

    // Flags that do not read leave a user without rights, who is told twice.
    void unreadableFlags()
    {
        FakeShipmentEditor server("bob Bob%Silva en x y z /tmp");
        ModalAnswerer answers;
        TfrmMain window;
        window.userClient().setPort(server.server.serverPort());
        window.connectToShipmentEditor();
        QTRY_VERIFY(window.document().user().has_value());
        QTRY_VERIFY(answers.boxes.size() >= 2);
        QVERIFY2(answers.boxes.size() == 2, qPrintable(answers.texts().join(QStringLiteral(" | "))));
        QCOMPARE(answers.boxes[0].text, QStringLiteral("Data user permission coundn't be read."));
        QCOMPARE(answers.boxes[1].text,
                 QStringLiteral("You don't have permission to edit ships, all open files are for read only."));
        QCOMPARE(answers.boxes[1].icon, QMessageBox::Warning);
        QVERIFY(!window.document().mayEditShips());
        QVERIFY(!window.ActNovo->isEnabled());
        QVERIFY(!window.ActPastaNavios->isEnabled());
    }
};

QTEST_MAIN(TestHullformStart)
#include "tst_hullform_start.moc"
