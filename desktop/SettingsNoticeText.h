#pragma once
#include <QString>

#include "core/settings/SettingsNotice.h"
#include "core/support/Reporter.h"

namespace spoolmar {

// The message id of a notice from the settings or users readers.
const char* settingsNoticeId(SettingsFault fault);
// Its icon: damaged or missing settings go on with what there is (warnings), the rest are errors.
MsgIcon settingsNoticeIcon(SettingsFault fault);
// The whole message, translated, with the files it names filled in.
QString settingsNoticeText(const SettingsNotice& notice);
// Tells the user, one box per notice, through the program's reporter.
void reportSettingsNotice(const SettingsNotice& notice);
void reportSettingsNotices(const SettingsNotices& notices);

}  // namespace spoolmar
