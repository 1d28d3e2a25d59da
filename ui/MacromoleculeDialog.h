#pragma once
// Asked when a PDB or mmCIF file is opened: which atoms of its models are kept, and which of its
// chains.

#include <QDialog>
#include <string>
#include <vector>

#include "readers/StructureStream.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace kestrane {

class MacromoleculeDialog : public QDialog {
    Q_OBJECT
  public:
    explicit MacromoleculeDialog(QWidget* parent = nullptr);

    // Shows the dialog with `filter` checked and a box for each of the file's chains (none for a
    // file of one chain); on OK, `filter` takes the choice, its Chains empty when every chain is
    // kept. Whether OK.
    bool Ask(MacromoleculeFilter& filter, const std::vector<std::string>& chains);

    QCheckBox *NoHydrogens, *NoWater, *NoHetero;
    QGroupBox* ChainsGroup;
    std::vector<QCheckBox*> ChainBoxes;  // in the file's order
    QPushButton* OK;                     // off while no chain is checked

  private:
    void ShowChains(const std::vector<std::string>& chains, const std::vector<std::string>& chosen);
    void EnableOk();

    std::vector<std::string> chains_;  // the names of ChainBoxes, as the file writes them
};

}  // namespace kestrane
