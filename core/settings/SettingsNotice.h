#pragma once
#include <string>
#include <vector>

namespace spoolmar {

// What a reader of settings or users had to tell the user. The readers go on with what
// they could read (or with defaults) and hand these back; the program shows them.
enum class SettingsFault {
    DamagedKeptAside,   // path was damaged and is kept aside as detail; what was read goes on
    PathsInvalid,       // the folder settings held no folder section: defaults were written
    PathsUnwritten,     // the folder settings could not be written (detail: why); used in memory
    SettingsMissing,    // the application settings held no wells: defaults were written
    UsersFileUnopened,  // the users file could not be opened
    UserRightsUnread,   // the user data line's rights could not be read: none are given
};

struct SettingsNotice {
    SettingsFault fault;
    std::string path;    // the file concerned, empty when none
    std::string detail;  // for DamagedKeptAside the name it was kept as
};

using SettingsNotices = std::vector<SettingsNotice>;

}  // namespace spoolmar
