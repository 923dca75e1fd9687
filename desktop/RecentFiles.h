#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace spoolmar {

// File › Open Recent: the files the user opened or saved last, newest first, kept in
// the user's own settings of the program between runs.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 8;

    // key: where the list is kept in the program's settings ("recent/shipments").
    RecentFiles(const QString& key, QObject* parent);
    ~RecentFiles() override;

    QMenu* menu() const { return menu_; }
    QStringList files() const { return files_; }
    // The file goes to the top of the list (once).
    void add(const QString& path);
    // A file that could not be opened leaves the list.
    void remove(const QString& path);
    void clear();
    void retranslate();

signals:
    // The user chose a file of the menu.
    void openRequested(const QString& path);

private:
    void store();
    void rebuild();

    QString key_;
    QStringList files_;
    QMenu* menu_;
};

} // namespace spoolmar
