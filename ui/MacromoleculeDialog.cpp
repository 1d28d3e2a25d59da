#include "MacromoleculeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrane {

MacromoleculeDialog::MacromoleculeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("MacromoleculeDialog");
    setWindowTitle("PDB and mmCIF atoms");
    NoHydrogens = new QCheckBox("Leave out hydrogens", this);
    NoWater = new QCheckBox("Leave out water", this);
    NoHetero = new QCheckBox("Leave out hetero groups (ligands, ions and water)", this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Which atoms of the models are measured:", this));
    layout->addWidget(NoHydrogens);
    layout->addWidget(NoWater);
    layout->addWidget(NoHetero);
    layout->addWidget(buttons);
}

bool MacromoleculeDialog::Ask(MacromoleculeFilter& filter) {
    NoHydrogens->setChecked(filter.NoHydrogens);
    NoWater->setChecked(filter.NoWater);
    NoHetero->setChecked(filter.NoHetero);
    if (exec() != QDialog::Accepted) return false;
    filter = {NoHydrogens->isChecked(), NoWater->isChecked(), NoHetero->isChecked()};
    return true;
}

}  // namespace kestrane
