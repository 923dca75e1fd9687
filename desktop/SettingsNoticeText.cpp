/*
 * Maps each settings or users fault to a message id, an icon and a finished text, and shows it
 * through the program's reporter. One notice gives one box. Only two faults carry file names, and
 * one fault bypasses translation and reportText and goes straight to the reporter.
 */
#include "desktop/SettingsNoticeText.h"

#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar {

const char* settingsNoticeId(SettingsFault fault)
{
    switch (fault) {
    case SettingsFault::DamagedKeptAside:
        // The %1 and %2 here are filled with the notice's path and detail by settingsNoticeText.
        return N_("The settings file %1 is damaged and could not be read whole.\nIt was kept as %2; the "
                  "settings go on from what could be read.");
    case SettingsFault::PathsInvalid:
        return N_("Invalid Path Settings File!\nStarting with default values...");
    case SettingsFault::PathsUnwritten:
        return N_("Could not write the folder settings %1 (%2).\nThe folders are used as they are until the program closes.");
    case SettingsFault::SettingsMissing:
        return N_("Settings file not found! Starting with default values.");
    case SettingsFault::UsersFileUnopened:
        return N_("Couldn't open users file!");
    case SettingsFault::UserRightsUnread:
        // Shown as it stands, in the words the editors that receive the line have always used.
        return "Data user permission coundn't be read.";
    }
    // Reached only by a value outside the listed faults.
    return N_("Couldn't open users file!");
}

MsgIcon settingsNoticeIcon(SettingsFault fault)
{
    switch (fault) {
    case SettingsFault::DamagedKeptAside:
    case SettingsFault::SettingsMissing:
    case SettingsFault::UserRightsUnread:
    case SettingsFault::PathsUnwritten:
        return MsgIcon::Warning;
    case SettingsFault::PathsInvalid:
    case SettingsFault::UsersFileUnopened:
        return MsgIcon::Error;
    }
    // Reached only by a value outside the listed faults, which is then shown as an error.
    return MsgIcon::Error;
}

QString settingsNoticeText(const SettingsNotice& notice)
{
    const char* id = settingsNoticeId(notice.fault);
    if (notice.fault == SettingsFault::UserRightsUnread)
        return QString::fromUtf8(id);
    QString text = qtr(id);
    // Only these two ids hold placeholders: path fills %1 and detail fills %2, so PathsUnwritten
    // shows the file first and the reason in brackets.
    if (notice.fault == SettingsFault::DamagedKeptAside || notice.fault == SettingsFault::PathsUnwritten)
        text = text.arg(QString::fromStdString(notice.path), QString::fromStdString(notice.detail));
    return text;
}

void reportSettingsNotice(const SettingsNotice& notice)
{
    const char* id = settingsNoticeId(notice.fault);
    if (notice.fault == SettingsFault::UserRightsUnread) {
        // Its own caption, as the editors have always shown it.
        reporter().report(Message{id, settingsNoticeText(notice).toStdString(), settingsNoticeIcon(notice.fault), "ERROR"});
        return;
    }
    reportText(id, settingsNoticeText(notice), settingsNoticeIcon(notice.fault));
}

void reportSettingsNotices(const SettingsNotices& notices)
{
    // One box each, in the order the notices were gathered.
    for (const SettingsNotice& n : notices)
        reportSettingsNotice(n);
}

}  // namespace spoolmar
