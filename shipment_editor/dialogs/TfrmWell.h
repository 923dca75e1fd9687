#pragma once
#include <array>
#include <functional>

#include <QDialog>

#include "core/records/Poco.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace spoolmar::dialogs {

class ColorBox;

// Ten wells, a name and a colour each: the shipment's or the template wells. The
// dialog only shows and collects them; WellEditing.h holds the two ways it is used.
class TfrmWell : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWell(QWidget* parent = nullptr);

    // Caption id (translated here, "Wells in " takes the shipment name after it).
    void setCaption(const char* msgid, const QString& suffix = {});
    // Row i shows well i.
    void setWells(const std::array<Poco, 10>& wells);
    // base with every row's name and colour (ids and anything else kept).
    std::array<Poco, 10> wells(const std::array<Poco, 10>& base) const;
    // Asked when Ok is pressed and every name is valid; false keeps the dialog open with what the user typed.
    void setOkCheck(std::function<bool()> check) { okCheck_ = std::move(check); }

    void retranslate();

    std::array<QLineEdit*, 10> edits{};
    std::array<ColorBox*, 10> colors{};
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;

private:
    void okClicked();
    // True, after naming the well, when a name breaks the rules for wells (blanks
    // only, or the name of another well).
    bool refuseBreach();

    QLabel* lblName_ = nullptr;
    QLabel* lblColor_ = nullptr;
    const char* captionId_ = nullptr;
    QString captionSuffix_;
    std::function<bool()> okCheck_;
};

}  // namespace spoolmar::dialogs
