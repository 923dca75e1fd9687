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
    EditorLauncher(const EditorLauncher&) = delete;
    EditorLauncher& operator=(const EditorLauncher&) = delete;

    // Starts the program `name` from programFolder, handing it handOver (where the
    // user-data server listens and the editor's secret) in its environment. True when it
    // started; otherwise the user has been told which program could not be started and why.
    bool start(const QString& name, const QString& handOver = {});

    // The folder the programs are looked for in: the running program's folder.
    QString programFolder;
    // The hand-over of the program being started, for startProgram.
    QString handOver;
    // Starts a program with the start argument (and handOver in its environment); the
    // process id on success. Tests replace it.
    std::function<bool(const QString& program, qint64* pid)> startProgram;
};

}  // namespace spoolmar
