#pragma once
// The XYZ format dialog: which of the three layouts a ".xyz" file is read with. Created once and
// only hidden between uses, so the choice stays for the rest of the run.

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "readers/GeometryReaders.h"

class QPushButton;
class QRadioButton;

namespace kestrane {

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    // The checked radio button's layout, whichever way the dialog was closed.
    XyzVariant Variant() const;

    // The layouts that read the first structure of the file at `path`, as kestrane-cli recognises
    // them (DetectXyzVariant, the readers' own recognition): the standard layout ("Abalone") for a
    // first line of one whole number, otherwise the two headerless layouts, which are read alike.
    // Empty when the recognised layout does not read the file (or it cannot be read at all).
    static std::vector<XyzVariant> FittingLayouts(const std::string& path, std::uint64_t sizeLimit);
    // Checks the layout the file fits before the dialog is shown: the user's last choice stays
    // when it is among `fitting` or when nothing fits; otherwise the first of `fitting`.
    void Preselect(const std::vector<XyzVariant>& fitting);

    QRadioButton* RadioButton5;  // "S  :  X  Y  Z"
    QRadioButton* RadioButton7;  // "N  :  X  Y  Z"
    QRadioButton* RadioButton1;  // "Abalone"
    QPushButton* OK;
};

}  // namespace kestrane
