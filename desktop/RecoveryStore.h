#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QLockFile;

namespace spoolmar {

// What a recovery copy says of the document it was made from.
struct RecoveryInfo {
    QString program;
    QString file;        // the document's own file; empty for one never saved
    QString name;        // as the window named it
    QString login;       // the program's user
    QString host;
    qint64 pid = 0;
    QByteArray baseHash; // of the file's content the edits were made on
    QDateTime saved;     // when the copy was last written
};

// The recovery copy of one document: a file in the document's own format in the recovery
// folder, a small description beside it, and a lock that the program writing it holds
// for as long as it runs (so another copy of the program never offers it).
class RecoverySlot {
public:
    ~RecoverySlot();
    RecoverySlot(const RecoverySlot&) = delete;
    RecoverySlot& operator=(const RecoverySlot&) = delete;

    const RecoveryInfo& info() const { return info_; }
    // The copy of the document, readable with the program's own file reader.
    QString contentPath() const;
    // Writes the copy (writer puts the document into the file at the path it is given,
    // atomically) and then its description. False when either could not be written.
    bool write(const RecoveryInfo& info, const std::function<bool(const QString& path)>& writer);
    bool written() const;
    // Removes the copy and its description (the document was saved or discarded).
    void remove();

private:
    friend class RecoveryStore;
    RecoverySlot(QString folder, QString id, QString suffix, std::unique_ptr<QLockFile> lock);
    QString pathOf(const QString& ext) const;

    QString folder_;
    QString id_;
    QString suffix_;
    std::unique_ptr<QLockFile> lock_;
    RecoveryInfo info_;
};

// The folder of one program's recovery copies, in the user's own data folder.
class RecoveryStore {
public:
    RecoveryStore(const QString& folder, const QString& program);

    // The store of the running program, used by every document it opens; none in tests
    // that do not set one (nothing is then autosaved).
    static RecoveryStore* current();
    static void setCurrent(RecoveryStore* store);
    // The recovery folder inside a per-user data folder (empty: the desktop's data folder).
    static QString folderFor(const QString& dataFolder);

    const QString& folder() const { return folder_; }
    const QString& program() const { return program_; }
    // The user logged in: copies of other users are not offered to them.
    void setLogin(const QString& login) { login_ = login; }
    const QString& login() const { return login_; }

    // A new copy for a document whose files have the given suffix (vdf, vdn, xml).
    std::unique_ptr<RecoverySlot> create(const QString& suffix);
    // Copies left by a run of this program that is gone: made by this account on this
    // machine for this user, and held by no running program. Each is taken: another
    // program starting now does not offer it too.
    std::vector<std::unique_ptr<RecoverySlot>> takeAbandoned();

private:
    bool prepareFolder() const;

    QString folder_;
    QString program_;
    QString login_;
};

} // namespace spoolmar
