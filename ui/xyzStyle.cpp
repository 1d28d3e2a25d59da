/*
 * Builds a dialog that offers three layouts of XYZ text, and probes a file to find which of them
 * can read it. The probe, FittingLayouts, is static and touches no widget; its list is meant for
 * Preselect, which compares it with what Variant returns and moves the check mark only on a
 * mismatch. The checked radio button is the only record of the choice, so the button states and
 * the mapping in Variant and Preselect must agree.
 */
#include "xyzStyle.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "readers/StructureStream.h"
#include "readers/XyzFrames.h"

namespace kestrane {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName("Form2");
    setWindowTitle("   *.xyz form");

    // Each widget gets a parent on creation, so Qt deletes it along with the dialog; the pointers
    // kept as members own nothing.
    auto* leftPanel = new QFrame(this);
    leftPanel->setObjectName("Panel2");
    auto* radioGroup = new QGroupBox("Choice of XYZ format", leftPanel);
    radioGroup->setObjectName("RadioGroup1");
    RadioButton5 = new QRadioButton("S  :  X  Y  Z", radioGroup);
    RadioButton5->setObjectName("RadioButton5");
    RadioButton7 = new QRadioButton("N  :  X  Y  Z", radioGroup);
    RadioButton7->setObjectName("RadioButton7");
    RadioButton1 = new QRadioButton("Abalone", radioGroup);
    RadioButton1->setObjectName("RadioButton1");
    // One button is checked from the start, because Variant answers Abalone when neither of the
    // other two is checked.
    RadioButton5->setChecked(true);
    RadioButton5->setToolTip(
        "One atom per line: its element symbol, then its X, Y and Z coordinates (angstrom); no "
        "header lines. Example: \"C  -1.23  -1.40  0.00\"");
    RadioButton7->setToolTip(
        "One atom per line: its atomic number, then its X, Y and Z coordinates (angstrom); no "
        "header lines. Example: \"6  -1.23  -1.40  0.00\"");
    RadioButton1->setToolTip(
        "The common XYZ layout: a first line with the number of atoms, a title line, then one "
        "atom per line: its element symbol and its X, Y and Z coordinates (angstrom). Several "
        "such blocks are an ensemble of structures");
    // The group is exclusive by default: checking one button unchecks the others, so Preselect
    // never has to clear the old choice.
    auto* buttons = new QButtonGroup(this);
    for (QRadioButton* button : {RadioButton5, RadioButton7, RadioButton1}) {
        // expandedTo takes the larger value in each dimension: a hint of 90 x 24 gives 113 x 24,
        // so a larger font is not cut off.
        button->setMinimumSize(QSize(113, 20).expandedTo(button->minimumSizeHint()));
        buttons->addButton(button);
    }
    OK = new QPushButton("OK", radioGroup);
    OK->setObjectName("OK");
    OK->setMinimumSize(QSize(75, 25).expandedTo(OK->minimumSizeHint()));
    // Not the default button: Enter in the dialog does not close it.
    OK->setAutoDefault(false);
    OK->setDefault(false);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    auto* radioLayout = new QVBoxLayout(radioGroup);
    radioLayout->setContentsMargins(12, 8, 12, 8);
    radioLayout->setSpacing(0);
    radioLayout->addWidget(RadioButton5);
    radioLayout->addWidget(RadioButton7);
    radioLayout->addWidget(RadioButton1);
    radioLayout->addSpacing(6);
    radioLayout->addWidget(OK, 0, Qt::AlignLeft);
    radioLayout->addStretch();
    radioGroup->setMinimumSize(QSize(136, 124).expandedTo(radioGroup->minimumSizeHint()));
    auto* leftLayout = new QVBoxLayout(leftPanel);
    leftLayout->setContentsMargins(8, 1, 8, 4);
    leftLayout->addWidget(radioGroup);

    auto* rightPanel = new QFrame(this);
    rightPanel->setObjectName("Panel1");
    auto* rightLayout = new QVBoxLayout(rightPanel);
    rightLayout->setContentsMargins(15, 18, 8, 8);
    rightLayout->setSpacing(14);
    for (const char* text :
         {"S: atomic symbol", "N: atomic number", "X Y Z : Cartesian coordinates"})
        rightLayout->addWidget(new QLabel(text, rightPanel));
    rightLayout->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leftPanel);
    layout->addWidget(rightPanel, 1);
    // The layout keeps the minimum that the texts need; the dialog starts at least 314 x 172.
    resize(sizeHint().expandedTo(QSize(314, 172)));
}

std::vector<XyzVariant> TForm2::FittingLayouts(const std::string& path, std::uint64_t sizeLimit) {
    std::error_code error;
    // This test stands outside the try block, so it uses the overload that reports a failed status
    // query through `error` instead of throwing. A missing path or a directory ends here.
    if (!std::filesystem::is_regular_file(path, error)) return {};
    try {
        // The first line tells the layout; it is read up to the readers' bound of a line.
        std::ifstream file(path, std::ios::binary);
        if (!file) return {};
        std::string head(std::min<std::uint64_t>(MaxXyzLineLength, sizeLimit), '\0');
        file.read(head.data(), static_cast<std::streamsize>(head.size()));
        // A file shorter than the buffer ends the read early; cutting to gcount keeps the padding
        // zeros out of the recognition.
        head.resize(static_cast<std::size_t>(file.gcount()));
        const XyzVariant recognised = DetectXyzVariant(head);
        // It fits when its reading gives the first structure with atoms.
        StructureOptions options;
        options.Variant = recognised;
        options.SizeLimit = sizeLimit;
        // The stream opens the path anew and is asked for one structure only, so later structures
        // are not checked here.
        const std::unique_ptr<StructureStream> stream = OpenStructures(path, options);
        const std::optional<Structure> first = stream->Next();
        if (!first || !first->Failure.empty() || first->Atoms.Atoms.empty()) return {};
        if (recognised == XyzVariant::Abalone) return {XyzVariant::Abalone};
        // The order matters: Preselect takes the front entry, so with Abalone checked a headerless
        // file selects RadioButton5, while a checked RadioButton7 stays.
        return {XyzVariant::SymbolXYZ, XyzVariant::NumberXYZ};
    } catch (const std::exception&) {
        // An exception from opening or parsing counts as no fitting layout, which leaves the
        // selection alone in Preselect.
        return {};
    }
}

void TForm2::Preselect(const std::vector<XyzVariant>& fitting) {
    // The empty test comes first and also guards the front() call below, which needs at least one
    // element.
    if (fitting.empty() || std::find(fitting.begin(), fitting.end(), Variant()) != fitting.end())
        return;
    switch (fitting.front()) {
        case XyzVariant::SymbolXYZ:
            RadioButton5->setChecked(true);
            break;
        case XyzVariant::NumberXYZ:
            RadioButton7->setChecked(true);
            break;
        case XyzVariant::Abalone:
            RadioButton1->setChecked(true);
            break;
    }
}

XyzVariant TForm2::Variant() const {
    if (RadioButton5->isChecked()) return XyzVariant::SymbolXYZ;
    if (RadioButton7->isChecked()) return XyzVariant::NumberXYZ;
    return XyzVariant::Abalone;
}

}  // namespace kestrane
