#include "ship_editor/document/ShipDocument.h"

#include <sstream>

#include <QFileInfo>
#include <QUndoStack>

#include "core/files/ShipFile.h"
#include "core/support/Reporter.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipSnapshotCommand.h"
#include "qtadapter/EventLog.h"

namespace spoolmar::hullform {

namespace {

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The lock value stored in a ship file; empty when it does not read.
std::string lockOfFile(const QString& path)
{
    XmlDocument doc;
    doc.fileName = path.toStdString();
    try {
        doc.load();
    } catch (const std::exception&) {
        return {};
    }
    return doc.doc.child("SpoolmarShip").attribute("lock").value();
}

}  // namespace

ShipDocument::ShipDocument(QObject* parent) : QObject(parent), undo_(new QUndoStack(this))
{
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

ShipDocument::~ShipDocument() = default;

bool ShipDocument::isModified() const { return !undo_->isClean(); }

QString ShipDocument::fileName() const
{
    if (state_ == State::NewShip)
        return qtr("New File");
    return QString::fromStdString(xml_.fileName);
}

void ShipDocument::setUser(const Usuario& u)
{
    user_ = u;
    emit stateChanged();
}

bool ShipDocument::change(const QString& text, const std::function<void(Navio&)>& edit)
{
    if (!beginChange())
        return false;
    edit(ship_);
    endChange(text);
    return true;
}

bool ShipDocument::beginChange()
{
    if (state_ == State::NoFile || readOnly_ || changing())
        return false;
    before_ = snapshot();
    return true;
}

Navio* ShipDocument::editableShip() { return changing() ? &ship_ : nullptr; }

void ShipDocument::endChange(const QString& text)
{
    if (!changing())
        return;
    std::string before = std::move(before_);
    before_.clear();
    std::string after = snapshot();
    if (after != before)
        undo_->push(new ShipSnapshotCommand(*this, text, std::move(before), std::move(after)));
    emit shipChanged();
}

std::string ShipDocument::snapshot() const
{
    pugi::xml_document d;
    pugi::xml_node root = d.append_child("Snapshot");
    writeNavio(ship_, root);
    std::ostringstream out;
    d.save(out, "", pugi::format_raw);
    return out.str();
}

void ShipDocument::restore(const std::string& xml)
{
    pugi::xml_document d;
    d.load_string(xml.c_str());
    readNavio(ship_, d.child("Snapshot"));
    assignGroups(ship_);
    emit shipChanged();
}

void ShipDocument::assignGroups(Navio& ship)
{
    for (const auto& c : ship.containers) {
        if (!c)
            continue;
        std::string group;
        for (const auto& g : ship.grupos)
            if (g.contains(c.get())) {
                group = g.nome;
                break;
            }
        c->setGroup(group);
    }
}

void ShipDocument::newShip(const std::string& name)
{
    ship_.reset();
    ship_.nome = name;
    xml_ = XmlDocument();
    state_ = State::NewShip;
    readOnly_ = false;
    lockHeld_ = false;
    before_.clear();
    undo_->clear();
    emit stateChanged();
    emit shipChanged();
}

bool ShipDocument::read(const QString& path, Loaded& out)
{
    out.xml.fileName = path.toStdString();
    return loadShip(out.ship, out.xml);
}

std::string ShipDocument::otherHolder(const Loaded& loaded) const
{
    if (loaded.ship.lock.empty() || loaded.ship.lock == login())
        return {};
    return loaded.ship.lock;
}

void ShipDocument::take(Loaded loaded, bool takeLock)
{
    ship_ = std::move(loaded.ship);
    xml_ = std::move(loaded.xml);
    assignGroups(ship_);
    state_ = State::File;
    readOnly_ = true;
    lockHeld_ = false;
    if (takeLock && !login().empty() && writeLock(ship_, xml_, login())) {
        readOnly_ = false;
        lockHeld_ = true;
    }
    before_.clear();
    undo_->clear();
    emit stateChanged();
    emit shipChanged();
}

bool ShipDocument::save(const QString& path)
{
    const QString target = path.isEmpty() ? fileName() : path;
    const bool ok = saveTo(path);
    qCInfo(logFiles).noquote() << (ok ? "saved" : "could not save") << target;
    return ok;
}

bool ShipDocument::saveTo(const QString& path)
{
    if (state_ == State::NoFile || readOnly_)
        return false;
    const QString oldFile = QString::fromStdString(xml_.fileName);
    const bool hadFile = state_ == State::File;
    const QString target = path.isEmpty() ? oldFile : path;
    if (target.isEmpty())
        return false;
    const bool elsewhere = !hadFile || !sameFile(target, oldFile);
    // Another editor's file is not overwritten from here: its holder would lose their work.
    if (elsewhere && QFileInfo::exists(target)) {
        const std::string holder = lockOfFile(target);
        if (!holder.empty() && holder != login()) {
            reportMessage("This file is being edited by another user!\nFile not saved!", MsgIcon::Error);
            return false;
        }
    }
    const std::string oldLock = ship_.lock;
    ship_.lock = login();
    xml_.fileName = target.toStdString();
    if (!saveShip(ship_, xml_)) {
        xml_.fileName = oldFile.toStdString();
        ship_.lock = oldLock;
        return false;
    }
    // The file left behind is no longer edited here: let others have it.
    if (hadFile && lockHeld_ && elsewhere) {
        XmlDocument old;
        old.fileName = oldFile.toStdString();
        try {
            old.load();
            pugi::xml_attribute a = old.doc.child("SpoolmarShip").attribute("lock");
            if (a && login() == a.value()) {
                a.set_value("");
                old.save();
            }
        } catch (const std::exception&) {
        }
    }
    state_ = State::File;
    lockHeld_ = !login().empty();
    undo_->setClean();
    emit stateChanged();
    return true;
}

void ShipDocument::releaseLock()
{
    if (state_ == State::File && lockHeld_)
        writeLock(ship_, xml_, "");
    lockHeld_ = false;
}

void ShipDocument::clear()
{
    ship_.reset();
    xml_ = XmlDocument();
    state_ = State::NoFile;
    readOnly_ = false;
    lockHeld_ = false;
    before_.clear();
    undo_->clear();
    emit stateChanged();
    emit shipChanged();
}

}  // namespace spoolmar::hullform
