#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "core/formats/XmlDocument.h"
#include "core/io/ReadResult.h"
#include "core/settings/Usuario.h"
#include "core/ship/Navio.h"
#include "desktop/EditDocument.h"
#include "qtadapter/FileEditLock.h"

namespace spoolmar::hullform {

// The ship being edited, with the lock value it holds in its file; the file, the undo
// history and the lock file beside the ship are kept by the shared document base. A change replaces containers, reel types and
// groups wholesale when it is undone or redone, so views find things again by name
// after shipChanged and never keep pointers into the ship.
class ShipDocument : public EditDocument {
    Q_OBJECT
public:
    enum class State { NoFile, NewShip, File };

    explicit ShipDocument(QObject* parent = nullptr);
    ~ShipDocument() override;

    const Navio& ship() const { return ship_; }
    State state() const { return state_; }
    bool hasShip() const { return state_ != State::NoFile; }
    bool isReadOnly() const { return readOnly_; }
    // The file's path; the translated "New File" for a ship never saved.
    QString fileName() const;

    // The user handed over by the shipment editor; none until the message arrived.
    void setUser(const Usuario& u);
    const std::optional<Usuario>& user() const { return user_; }
    void setUserLanguage(const std::string& code)
    {
        if (user_)
            user_->setIdioma(code);
    }
    bool mayEditShips() const { return user_ && user_->canEditShips(); }
    std::string login() const { return user_ ? user_->getLogin() : std::string(); }

    // A change of the ship: edit runs on it and the change becomes one undo step named by
    // the message id (translated when shown, so a language switch renames it). Nothing
    // happens on a read-only document or without a ship.
    bool change(const char* msgid, const std::function<void(Navio&)>& edit);
    // The same in two halves, for changes that ask the user on the way or follow the
    // mouse: between them the ship is changed through editableShip(). endChange with
    // nothing changed pushes no step.
    bool beginChange();
    Navio* editableShip();
    void endChange(const char* msgid);
    bool changing() const { return !before_.empty(); }

    // New ship named name: editable, not yet saved anywhere.
    void newShip(const std::string& name);
    // Reads a ship file into a ship aside; when it does not read, the document is as it was.
    struct Loaded {
        Navio ship;
        XmlDocument xml;
        QByteArray diskHash;  // of the bytes read, to notice a later change on disk
    };
    static spoolmar::ReadResult read(const QString& path, Loaded& out);
    // Who holds the file of a ship read: empty when nobody or the user themselves.
    std::string otherHolder(const Loaded& loaded) const;
    // Takes a ship read: editable when editLock (the lock file beside the ship, held) is
    // given, after writing the user's login into the file as its lock (read-only when that
    // write fails; the result says why).
    spoolmar::SaveResult take(Loaded loaded, std::unique_ptr<FileEditLock> editLock);
    // Writes the ship to its file (NoName for a new ship, which needs saveAs).
    spoolmar::SaveResult save() override;
    // Writes the ship to path, which becomes its file; another file's lock is given up.
    spoolmar::SaveResult saveAs(const QString& path) override;
    // Lets the file go: its lock value is emptied on disk (nothing else of the file is
    // written) and the lock file removed, both only while this editor still holds them.
    // False when another editor had taken the lock over (then left as it is).
    bool releaseLock();
    // Whether this editor's lock was taken over by another since the file was opened.
    bool lockBroken() const;

    // Reads the file again in place of the ship shown, under the lock already held (the
    // changes here are given up: the user chose it). When it does not read, the ship
    // shown stays.
    spoolmar::ReadResult reload();
    // Makes the ship a recovered copy's (read from copyPath) as one undoable change, on the
    // file opened (or a new ship). baseHash: the content of the file the copy's edits were
    // made on; when the file is no longer that, saving asks first. False when the copy does
    // not read (told) or the ship cannot be changed here.
    bool restoreCopy(const QString& copyPath, const QByteArray& baseHash);
    // The hash of a file's bytes, as recorded to notice a change on disk; empty when it
    // does not read.
    static QByteArray hashOfFile(const QString& path);
    // Back to no file (the lock must have been released).
    void clear();

    // Gives every container the group that lists it first (the file keeps membership in the groups).
    static void assignGroups(Navio& ship);

protected:
    bool writeRecoveryCopy(const QString& path) const override;
    QString recoverySuffix() const override;
    QString untitledName() const override;

signals:
    // The ship's content changed (a change, an undo or redo, a new or opened ship).
    void shipChanged();
    // The file, the read-only state or the user changed.
    void stateChanged();

private:
    spoolmar::SaveResult saveTo(const QString& path);
    friend class ShipSnapshotCommand;
    std::string snapshot() const;
    // Puts back a snapshot; when it does not read, the ship is as it was and the result says why.
    spoolmar::ReadResult restore(const std::string& xml);

    Navio ship_;
    XmlDocument xml_;
    State state_ = State::NoFile;
    bool readOnly_ = false;
    bool lockHeld_ = false;
    QByteArray readHash_;  // of the file as read, before this editor wrote its lock into it
    std::optional<Usuario> user_;
    std::string before_;
};

}  // namespace spoolmar::hullform
