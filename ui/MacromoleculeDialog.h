#pragma once
// Asked when a PDB or mmCIF file is opened: which atoms of its models are kept.

#include <QDialog>

#include "readers/StructureStream.h"

class QCheckBox;

namespace kestrane {

class MacromoleculeDialog : public QDialog {
    Q_OBJECT
  public:
    explicit MacromoleculeDialog(QWidget* parent = nullptr);

    // Shows the dialog with `filter` checked; on OK, `filter` takes the choice. Whether OK.
    bool Ask(MacromoleculeFilter& filter);

    QCheckBox *NoHydrogens, *NoWater, *NoHetero;
};

}  // namespace kestrane
