#include "shipment_editor/mainwindow/StructureUpdateFlow.h"

#include <utility>
#include <vector>

#include <QMessageBox>
#include <QStringList>

#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/validity/StructureChanges.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "desktop/ReadFaultText.h"
#include "desktop/SettingsNoticeText.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"

namespace spoolmar {

void reloadStructures(Controlador& ctl, XmlDocument& doc)
{
    // A file that does not read keeps the database as it was.
    const ReadResult read = loadDatabase(ctl.estruturas, doc, ctl.paths.estruturas);
    if (!read)
        reportReadFault(FileRole::Structures, read);
}

void runUpdateStructures(Controlador& ctl, XmlDocument& doc, TfrmCarregamento* w)
{
    reportSettingsNotices(ctl.config.Load());
    // The structures are read again even with no shipment open: the structure editor
    // may just have changed them and the next shipment must see that.
    reportSettingsNotices(ctl.paths.ler());
    reloadStructures(ctl, doc);
    if (!w)
        return;
    // Template section types over the shipment's own: a change to the file like any
    // other, so one undoable step that marks the shipment modified.
    w->document().setSectionTypes(ctl.config.tipos);
    w->refresh();
    // The sections keep the shipment's own copies; say when the database now differs.
    const auto changes = structureChanges(w->carregamento().estruturas, ctl.estruturas);
    if (!changes.empty())
        reportText("%1 structures of this shipment differ from the database; the shipment keeps its own "
                   "figures until you take the new ones with \"Take Structures from Database...\".",
                   qtr("%1 structures of this shipment differ from the database; the shipment keeps its own "
                       "figures until you take the new ones with \"Take Structures from Database...\".")
                       .arg(static_cast<int>(changes.size())),
                   MsgIcon::Warning);
}

void runTakeStructures(QWidget* parent, TfrmCarregamento& w, const BDEstruturas& db)
{
    auto changes = structureChanges(w.carregamento().estruturas, db);
    // A database entry that breaks a rule (a bore above its outer diameter) is
    // not taken: the shipment keeps its own, and the user is told which and why.
    std::vector<RuleBreach> refused;
    std::erase_if(changes, [&refused](const auto& c) {
        const std::vector<RuleBreach> broken = validate(c.theirs);
        refused.insert(refused.end(), broken.begin(), broken.end());
        return !broken.empty();
    });
    if (!refused.empty())
        reportText("These structures of the database break a rule and are not taken:",
                   qtr("These structures of the database break a rule and are not taken:") + QLatin1Char('\n') +
                       breachList(refused),
                   MsgIcon::Warning);
    if (changes.empty() && !refused.empty())
        return;
    if (changes.empty()) {
        reportMessage("The shipment's structures match the database.", MsgIcon::Information);
        return;
    }
    QStringList lines;
    for (const auto& c : changes)
        lines << QString::fromStdString(c.text());
    QMessageBox box(QMessageBox::Question, QString::fromStdString(appTitle()),
                    qtr("Take the database's figures for these structures? Every section of them is weighed "
                        "again; Undo takes the step back."),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.setInformativeText(lines.mid(0, 10).join(QLatin1Char('\n')) +
                           (lines.size() > 10 ? QStringLiteral("\n...") : QString()));
    if (box.exec() != QMessageBox::Ok)
        return;
    std::vector<Estrutura> after = w.document().structures();
    for (Estrutura& e : after)
        for (const auto& c : changes)
            if (c.mine.cod == e.cod)
                e = c.theirs;
    w.document().takeStructures(std::move(after));
    w.refresh();
}

} // namespace spoolmar
