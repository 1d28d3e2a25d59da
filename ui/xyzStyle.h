#pragma once
// The XYZ format dialog: which of the three layouts a ".xyz" file is read with. Created once and
// only hidden between uses, so the choice stays for the rest of the run.

#include <QDialog>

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

    QRadioButton* RadioButton5;  // "S  :  X  Y  Z"
    QRadioButton* RadioButton7;  // "N  :  X  Y  Z"
    QRadioButton* RadioButton1;  // "Abalone"
    QPushButton* OK;
};

}  // namespace kestrane
