// What the programs tell the user when a settings, users or saved file fails: one message
// per fault, its id, icon and caption, and the files it names filled in, in both languages.
#include <QtTest>

#include <vector>

#include "../core/CaptureReporter.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/SettingsNoticeText.h"
#include "helpers/GuiTestSupport.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/mainwindow/AppInfo.h"

using spoolmar::SettingsFault;
using spoolmar::SettingsNotice;

class TestFaultMessages : public QObject {
    Q_OBJECT

private slots:
    // Sets the application title so that the rows below can expect `AppInfo::title()` as the
    // caption of most messages.
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        setAppTitle(AppInfo::title());
    }
    // Switches back to English after each test or row, so a pt_BR row cannot leave its language
    // behind for the next one.
    void cleanup() { applyLanguage("en"); }

    // Each row gives a language, a fault, the expected id, icon and caption, and some parts the
    // text must contain. The damaged rows use the English template, with its %1 and %2, as the id.
    // Only the English damaged row also expects "is damaged"; the pt_BR row checks just the two
    // file names, which survive translation.
    void settingsNoticeIsOneMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");  // parts the text holds
        // Most rows expect this title as their caption.
        const QString title = QString::fromStdString(AppInfo::title());
        const QString damaged = QStringLiteral("The settings file %1 is damaged and could not be read whole.\nIt was "
                                               "kept as %2; the settings go on from what could be read.");
        const QStringList names{QStringLiteral("/cfg/Paths.ini"), QStringLiteral("/cfg/Paths.ini.damaged-2")};
        QTest::newRow("damaged, en") << "en" << int(SettingsFault::DamagedKeptAside) << damaged
                                     << int(MsgIcon::Warning) << title
                                     << (names + QStringList{QStringLiteral("is damaged")});
        QTest::newRow("damaged, pt_BR") << "pt_BR" << int(SettingsFault::DamagedKeptAside) << damaged
                                        << int(MsgIcon::Warning) << title << names;
        // The id may contain a newline, so it is the whole two-line English text, not a short key.
        QTest::newRow("paths invalid")
            << "en" << int(SettingsFault::PathsInvalid)
            << "Invalid Path Settings File!\nStarting with default values..." << int(MsgIcon::Error) << title
            << QStringList{QStringLiteral("Invalid Path Settings File!")};
        QTest::newRow("settings missing")
            << "en" << int(SettingsFault::SettingsMissing) << "Settings file not found! Starting with default values."
            << int(MsgIcon::Warning) << title << QStringList{QStringLiteral("Settings file not found!")};
        QTest::newRow("users file") << "en" << int(SettingsFault::UsersFileUnopened) << "Couldn't open users file!"
                                    << int(MsgIcon::Error) << title
                                    << QStringList{QStringLiteral("Couldn't open users file!")};
        // The editors have always shown this one as it stands, under its own caption.
        QTest::newRow("user rights, pt_BR")
            << "pt_BR" << int(SettingsFault::UserRightsUnread) << "Data user permission coundn't be read."
            << int(MsgIcon::Warning) << "ERROR" << QStringList{QStringLiteral("Data user permission coundn't be read.")};
    }
    // Runs one fault through `reportSettingsNotice` and checks everything the captured message
    // carries.
    void settingsNoticeIsOneMessage()
    {
        QFETCH(QString, language);
        QFETCH(int, fault);
        QFETCH(QString, id);
        QFETCH(int, icon);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        applyLanguage(language.toStdString());
        // The two paths fill the %1 and %2 of the damaged template; faults whose text names no
        // file leave them unused.
        const SettingsNotice notice{SettingsFault(fault), "/cfg/Paths.ini", "/cfg/Paths.ini.damaged-2"};
        // The test reads every message reported while `captured` exists back from
        // `captured.messages`.
        CaptureReporter captured;
        spoolmar::reportSettingsNotice(notice);
        // One fault gives exactly one message, not a pair or none.
        QCOMPARE(captured.messages.size(), size_t(1));
        const Message& m = captured.messages[0];
        QCOMPARE(QString::fromStdString(m.id), id);
        QCOMPARE(int(m.icon), icon);
        QCOMPARE(QString::fromStdString(m.caption), caption);
        const QString text = QString::fromStdString(m.text);
        // The reported text must equal what `settingsNoticeText` builds for the same notice, so
        // both stay the same in each language.
        QCOMPARE(text, spoolmar::settingsNoticeText(notice));
        for (const QString& part : shown)
            QVERIFY2(text.contains(part), qPrintable(text));
        // No placeholder may be left unfilled in the text shown.
        QVERIFY2(!text.contains(QLatin1String("%1")) && !text.contains(QLatin1String("%2")), qPrintable(text));
        // A translated message is the catalogue's, not the id.
        if (language == QLatin1String("pt_BR") && SettingsFault(fault) != SettingsFault::UserRightsUnread)
            QVERIFY2(!text.startsWith(id.left(12)), qPrintable(text));
    }

    // A read that found several faults reports them all in one call, and they come out in the
    // order given.
    void everyNoticeOfAReadIsShownInOrder()
    {
        CaptureReporter captured;
        // The second notice leaves its second path empty, since that fault names only one file.
        spoolmar::reportSettingsNotices({{SettingsFault::DamagedKeptAside, "/a", "/a.damaged"},
                                         {SettingsFault::PathsInvalid, "/a", {}}});
        QCOMPARE(captured.messages.size(), size_t(2));
        // The first message is the damaged notice, whose row above expects a warning icon.
        QCOMPARE(captured.messages[0].icon, MsgIcon::Warning);
        QCOMPARE(captured.messages[1].id, std::string("Invalid Path Settings File!\nStarting with default values..."));
    }
};

// `QTEST_MAIN` builds the application and runs each private slot of the class in turn.
QTEST_MAIN(TestFaultMessages)
#include "tst_fault_messages.moc"
