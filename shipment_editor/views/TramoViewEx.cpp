/*
 * Paints the wide picture of a section. The constructor builds the children with the wide layout
 * and settles the view once. atualiza passes a larger, bold bend warning to the shared refresh,
 * and paintTexts fills three rows of figures under the top line.
 */
#include "shipment_editor/views/TramoViewEx.h"

#include <QPainter>

#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/views/FigureTexts.h"

TramoViewEx::TramoViewEx(Tramo* tramo, QWidget* parent, int left, int top, QMenu* popup)
    : TramoView(tramo, parent, left, top, popup, wideLayout())
{
    atualiza();
}

void TramoViewEx::atualiza()
{
    // The warning is size 12 and bold, where the base fields default to 7 and not bold.
    refreshView(qtr("MBR under limit!"), 12, true);
}

void TramoViewEx::paintTexts(QPainter& p)
{
    const Tramo& t = *tramo();
    drawTextAt(p, 10, 3, t.tipo ? QString::fromStdString(t.tipo->nome) : QString());
    drawTextRight(p, 10, 3, t.cheia ? qtr("Full") : qtr("Empty"));
    drawTextAt(p, 10, 30, QString::number(t.fLaps));
    drawTextRight(p, 10, 30, QString::number(t.tLaps));
    drawTextAt(p, 10, 63, t.est ? QString::fromStdString(t.est->cod) : QString());
    drawTextCentred(p, 63, FigureTexts::sectionLength(t));
    drawTextRight(p, 10, 63, FigureTexts::sectionWeight(t));
}
