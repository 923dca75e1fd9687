#pragma once
#include <functional>

#include <QString>

namespace spoolmar {

// Starts the editors that the shipment editor offers (the ship editor, the structure
// editor): the program of that name beside the running binary, with the start argument.
// A program that cannot be started is reported to the user with the reason, so a
// missing editor never looks like a hang.
class EditorLauncher {
public:
    EditorLauncher();

    // Starts the program `name` from programFolder. True when it started; otherwise the
    // user has been told which program could not be started and why.
    bool start(const QString& name);

    // The folder the programs are looked for in: the running program's folder.
    QString programFolder;
    // Starts a program with the start argument; the process id on success. Tests replace it.
    std::function<bool(const QString& program, qint64* pid)> startProgram;
};

}  // namespace spoolmar
