/*
 * Asks which atoms and chains of a file to keep. Ask loads the filter into the boxes, has the
 * chain boxes rebuilt for this file, runs the dialog and writes the choice back on OK; cancelling
 * leaves the caller's filter as it was. ChainBoxes and chains_ run in parallel, so an index in one
 * names the same chain in the other.
 */
#include "MacromoleculeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kestrane {

namespace {

constexpr int ChainColumns = 6;

}  // namespace

MacromoleculeDialog::MacromoleculeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("MacromoleculeDialog");
    setWindowTitle("PDB and mmCIF atoms");
    NoHydrogens = new QCheckBox("Leave out hydrogens", this);
    NoWater = new QCheckBox("Leave out water", this);
    NoHetero = new QCheckBox("Leave out hetero groups (ligands, ions and water)", this);
    ChainsGroup = new QGroupBox("Chains", this);
    ChainsGroup->setObjectName("ChainsGroup");
    // Given the group as parent, the grid installs itself as its layout; ShowChains fetches it
    // from there.
    new QGridLayout(ChainsGroup);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OK = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Which atoms of the models are measured:", this));
    layout->addWidget(NoHydrogens);
    layout->addWidget(NoWater);
    layout->addWidget(NoHetero);
    layout->addWidget(ChainsGroup);
    layout->addWidget(buttons);
}

void MacromoleculeDialog::ShowChains(const std::vector<std::string>& chains,
                                     const std::vector<std::string>& chosen) {
    // Deleting a box also takes it out of the grid, so the next file starts from the first cell.
    for (QCheckBox* box : ChainBoxes) delete box;
    ChainBoxes.clear();
    chains_ = chains;
    auto* grid = static_cast<QGridLayout*>(ChainsGroup->layout());
    for (const std::string& chain : chains) {
        auto* box = new QCheckBox(QString::fromStdString(chain), ChainsGroup);
        // No chosen chains means all of them, so every box starts checked.
        box->setChecked(chosen.empty() ||
                        std::find(chosen.begin(), chosen.end(), chain) != chosen.end());
        connect(box, &QCheckBox::toggled, this, &MacromoleculeDialog::EnableOk);
        const int place = static_cast<int>(ChainBoxes.size());
        // Rows fill from the left: the eighth box has place 7 and goes to row 1, column 1.
        grid->addWidget(box, place / ChainColumns, place % ChainColumns);
        ChainBoxes.push_back(box);
    }
    // One chain leaves nothing to choose.
    ChainsGroup->setVisible(chains.size() > 1);
    // The boxes were checked before their signals were connected, so OK is brought up to date
    // here.
    EnableOk();
}

void MacromoleculeDialog::EnableOk() {
    // The empty case needs its own test: any_of over no boxes is false and would turn OK off.
    OK->setEnabled(ChainBoxes.empty() ||
                   std::any_of(ChainBoxes.begin(), ChainBoxes.end(),
                               [](const QCheckBox* box) { return box->isChecked(); }));
}

bool MacromoleculeDialog::Ask(MacromoleculeFilter& filter, const std::vector<std::string>& chains) {
    NoHydrogens->setChecked(filter.NoHydrogens);
    NoWater->setChecked(filter.NoWater);
    NoHetero->setChecked(filter.NoHetero);
    ShowChains(chains, filter.Chains);
    adjustSize();
    if (exec() != QDialog::Accepted) return false;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < ChainBoxes.size(); ++i)
        if (ChainBoxes[i]->isChecked()) kept.push_back(chains_[i]);
    // Every chain kept is no selection: the file is read as it would be without the dialog.
    if (kept.size() == ChainBoxes.size()) kept.clear();
    filter = {NoHydrogens->isChecked(), NoWater->isChecked(), NoHetero->isChecked(),
              std::move(kept)};
    return true;
}

}  // namespace kestrane
