#pragma once
#include <QObject>

#include "shipment_editor/document/SectionRecord.h"

class TfrmCarregamento;

namespace spoolmar {

class SectionEditing;
class ShipmentDocument;

// Keeps a shipment window's views in step with its document: on each change it
// adds, removes or moves the section views of the containers concerned; when the
// document announces a container's new figures it repaints that container's
// page and card and the header, nothing more.
class DocumentViews : public QObject {
    Q_OBJECT
public:
    DocumentViews(TfrmCarregamento& window, ShipmentDocument& doc, SectionEditing& editing);

    // Views of the section on container card and page `container`, at `position`
    // (-1: the end). They look the section up by its id whenever they paint.
    void addSectionViews(int container, int position, SectionId id, bool refresh);

private:
    void sectionInserted(int container, int position, SectionId id);
    void sectionRemoved(int container, int position, SectionId id);
    void sectionMoved(SectionId id, int fromContainer, int fromPosition, int toContainer, int toPosition);
    void containerChanged(int container);
    void figuresChanged(int container);

    TfrmCarregamento& window_;
    ShipmentDocument& doc_;
    SectionEditing& editing_;
};

} // namespace spoolmar
