#pragma once
#include <string>

#include "core/io/SaveResult.h"

// Plain 8-bit INI text, no wide-character conversion. The packaged header keeps its
// template bodies behind SI_IMPLEMENTATION; its library only has the wide variants.
#ifndef SI_NO_CONVERSION
#define SI_NO_CONVERSION
#endif
#ifndef SI_IMPLEMENTATION
#define SI_IMPLEMENTATION
#endif
#include <SimpleIni.h>

// The settings files are read whole into memory and written back whole; sections,
// keys, comments and their order survive a write (SimpleIni keeps the load order).
enum class IniLoad {
    Loaded,      // the file was read (whatever it held)
    Missing,     // no file: reads as empty
    Unreadable,  // something is there but cannot be read as a file: never overwrite it
    Damaged,     // read only in part (a NUL byte ends the text): never overwrite it either
};

// Loads path into ini (emptied first). A directory, a device, a file that cannot be
// read or one far too big to be a settings file is Unreadable; ini is then empty.
IniLoad loadIni(const std::string& path, CSimpleIniA& ini);
// The same for a file the programs keep themselves: strict makes a line that is neither a
// section header, a key nor a comment (cut short, or bytes that are no text) Damaged too.
IniLoad loadIni(const std::string& path, CSimpleIniA& ini, bool strict);
// Writes ini to path atomically; on failure says why and the file is as it was. Always
// refused for a file that reads as Damaged or Unreadable: what it holds beyond the
// readable part would go.
spoolmar::SaveResult saveIni(const std::string& path, const CSimpleIniA& ini);
// Moves a damaged settings file out of the way, as "NAME.damaged" (or "NAME.damaged-2",
// ...), so that nothing it holds is lost and a fresh file can take its name. Returns the
// new name, empty when it could not be moved (the file must then stay untouched).
std::string setDamagedIniAside(const std::string& path);
// Why a file that loads as Damaged or Unreadable is not written over, in the words a
// SaveResult's detail holds.
std::string notWrittenOver(IniLoad state);
// The two halves of the above without the file: loadIniText reads the text of a file
// (Loaded or Unreadable), iniFileText gives the text saveIni would write for ini (false
// when it cannot be laid out).
IniLoad loadIniText(std::string data, CSimpleIniA& ini);
IniLoad loadIniText(std::string data, CSimpleIniA& ini, bool strict);
bool iniFileText(const CSimpleIniA& ini, std::string& text);
// Line breaks would split a value into extra lines (and so extra keys): they become blanks.
std::string iniSafeValue(const std::string& value);
// A text value as the program uses it (UTF-8). Files written by the Windows programs hold
// their 8-bit code page: a value that is not valid UTF-8 is read as Windows-1252.
std::string iniText(const char* value);
