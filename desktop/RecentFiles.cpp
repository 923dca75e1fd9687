/*
 * Keeps the recent-file list in files_, stores it in QSettings and mirrors it in a menu. Every
 * change goes through store(), which writes the whole list and then rebuilds the menu. The menu
 * has no Qt parent and is deleted with this object.
 */
#include "desktop/RecentFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "qtadapter/QtTranslation.h"

namespace spoolmar {

namespace {
// The program's own settings, beside the window's (not the folder settings).
QString settingsProgram() { return QCoreApplication::applicationName(); }
}  // namespace

RecentFiles::RecentFiles(const QString& key, QObject* parent) : QObject(parent), key_(key), menu_(new QMenu)
{
    menu_->setObjectName(QStringLiteral("mnuRecentes"));
    menu_->setToolTipsVisible(true);
    // Stored under the organization "Spoolmar" and the application's name. A stored list longer
    // than kMaxFiles is cut on reading.
    const QSettings s(QStringLiteral("Spoolmar"), settingsProgram());
    files_ = s.value(key_).toStringList().mid(0, kMaxFiles);
    retranslate();
}

RecentFiles::~RecentFiles() { delete menu_; }

void RecentFiles::add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending keeps each path once and moves a reopened file to the top. Paths
    // compare as absolute, so "a" and "./a" match.
    files_.removeAll(absolute);
    files_.prepend(absolute);
    while (files_.size() > kMaxFiles)
        files_.removeLast();
    store();
}

void RecentFiles::remove(const QString& path)
{
    // Settings are written only when the path was in the list.
    if (files_.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        store();
}

void RecentFiles::clear()
{
    files_.clear();
    store();
}

void RecentFiles::retranslate()
{
    menu_->setTitle(qtr("Open &Recent"));
    rebuild();
}

void RecentFiles::store()
{
    QSettings s(QStringLiteral("Spoolmar"), settingsProgram());
    s.setValue(key_, files_);
    rebuild();
}

void RecentFiles::rebuild()
{
    menu_->clear();
    int n = 0;
    for (const QString& f : files_) {
        ++n;
        QString name = QFileInfo(f).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no mnemonic from a file name
        // The numbers 1 to 9 become the menu's mnemonic digit.
        QAction* a = menu_->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(name)
                                             : QStringLiteral("%1 %2").arg(n).arg(name));
        a->setToolTip(QDir::toNativeSeparators(f));
        a->setStatusTip(QDir::toNativeSeparators(f));
        connect(a, &QAction::triggered, this, [this, f] { emit openRequested(f); });
    }
    if (!files_.isEmpty()) {
        menu_->addSeparator();
        QAction* clearAll = menu_->addAction(qtr("&Clear List"));
        connect(clearAll, &QAction::triggered, this, &RecentFiles::clear);
    }
    // An empty list leaves the submenu greyed out, with no Clear List entry.
    menu_->menuAction()->setEnabled(!files_.isEmpty());
}

} // namespace spoolmar
