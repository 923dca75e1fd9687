#pragma once
#include <string>

#include "core/settings/Usuario.h"

// The line the shipment editor hands to the editors it starts:
// login SP nomeCompleto SP idioma SP p1 SP p2 SP p3 SP ultimaPasta, blanks in the
// name and folder written as "%".
std::string buildUserMessage(const Usuario& u);
// Parses such a line into u. False when the three flags could not be read (they are then 0);
// shows nothing, the caller tells the user.
bool parseUserMessage(const std::string& text, Usuario& u);

// Whether u can travel in such a line: its login is the first blank-separated word, so a
// login that is empty or holds a blank would shift every field after it.
bool userMessageSendable(const Usuario& u);
// Whether text has the line's seven fields: a login with a blank in it arrives as more,
// and its words would be taken for the name, the language and the rights.
bool userMessageWellFormed(const std::string& text);
