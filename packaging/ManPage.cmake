# cmake -DCLI=spoolmar-cli -DVERSION=x.y.z -DOUT=spoolmar-cli.1 -P ManPage.cmake
# Writes the manual page of spoolmar-cli from the program's own help texts, so the page
# and --help never disagree.

function(help_of out)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} ended with ${rc}")
  endif()
  # Roff: backslashes, minus signs, and lines that would read as requests.
  string(REPLACE "\\" "\\e" text "${o}${e}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(top --help)
help_of(fit fit --help)
help_of(users users --help)

file(WRITE ${OUT}.tmp
".TH SPOOLMAR\\-CLI 1 \"\" \"spoolmar\\-cli ${VERSION}\" \"User Commands\"
.SH NAME
spoolmar\\-cli \\- check, recalculate and draw Spoolmar ship, shipment and structures files; manage the users file
.SH SYNOPSIS
.B spoolmar\\-cli
.I COMMAND
\\&...
.SH COMMANDS
.nf
${top}.fi
.SH FIT
.nf
${fit}.fi
.SH USERS
.nf
${users}.fi
.SH FILES
.TP
.I ~/.local/share/Corvane/Spoolmar/
the user's folder settings (Paths.ini), users file (users.dat) and demo data, made at the first start of Spoolmar
")
file(RENAME ${OUT}.tmp ${OUT})
