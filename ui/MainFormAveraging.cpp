// The main window's averaging group: the method, its gas and potential, the Alpha/Beta grid or the
// sphere, the radius set and the precision, and the options of a request they make.

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

#include "IntSpinEdit.h"
#include "MainForm.h"
#include "WindowOptions.h"
#include "engine/Methods.h"
#include "model/Gas.h"
#include "model/PairPotentials.h"
#include "readers/RadiusFile.h"
#include "run/CollisionRadii.h"
#include "run/OptionTable.h"
#include "run/RequestBuilder.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

enum AveragingIndex { GridIndex = 0, SphereIndex = 1 };
enum RadiusIndex { DefaultRadii = 0, HeliumRadii = 1, RadiusFileIndex = 2 };

GivenOptions MethodDefaults(const QString& method) {
    GivenOptions given = WindowGivenOptions('.');
    given.Set("method", OptionValue::Text(method.toStdString()));
    return given;
}

// What the request takes for a method when no precision or radii are given, as the fields show it.
struct DefaultFields {
    QString Precision;
    int Radii;
};

DefaultFields DefaultFieldsOf(const QString& method, char decimalSeparator) {
    const SigmaRequest request = BuildSigmaRequest(MethodDefaults(method));
    return {
        QString::fromStdString(FormatGeneral(request.Measure.PrecisionPercent, decimalSeparator)),
        request.Radii == "mobcal-he" ? HeliumRadii : DefaultRadii};
}

}  // namespace

void TForm1::BuildAveragingGroup() {
    AveragingGroup = new QGroupBox("Averaging", Panel1);
    AveragingGroup->setObjectName("AveragingGroup");
    auto* methodLabel = new QLabel(FieldLabelText("method"), AveragingGroup);
    cbMethod = new QComboBox(AveragingGroup);
    cbMethod->setObjectName("cbMethod");
    // One item per --method choice, in the rows' order, named by the choice's label.
    for (const std::string_view option : OptionNamed("method").Choices) {
        QString label = QString::fromStdString(std::string(FirstMethodOf(option).OptionLabel));
        if (!label.isEmpty()) label[0] = label[0].toUpper();
        cbMethod->addItem(label, QString::fromStdString(std::string(option)));
    }
    cbMethod->setCurrentIndex(
        cbMethod->findData(QString::fromStdString(std::string(OptionNamed("method").Default))));
    shownMethod_ = ChosenMethod();
    cbMethod->setToolTip(
        "The projected area, or gas particles followed past the molecule: off hard spheres, or "
        "through its Lennard-Jones and ion-induced dipole potential (which needs partial "
        "charges). Both average over random rotations with a standard error");
    // The buffer gas: the gas row's choices, each named by its gas; the default (helium) first.
    lbGas = new QLabel(FieldLabelText("gas"), AveragingGroup);
    cbGas = new QComboBox(AveragingGroup);
    cbGas->setObjectName("cbGas");
    for (const std::string_view name : OptionNamed("gas").Choices)
        if (const std::optional<Gas> gas = FindGas(name)) {
            QString label = QString::fromStdString(gas->Label);
            if (!label.isEmpty()) label[0] = label[0].toUpper();
            cbGas->addItem(label, QString::fromStdString(gas->Name));
        }
    cbGas->setCurrentIndex(
        cbGas->findData(QString::fromStdString(std::string(OptionNamed("gas").Default))));
    shownGas_ = cbGas->currentData().toString();
    cbGas->setToolTip(
        "The buffer gas the trajectory method's particles are: helium, or nitrogen (offered with "
        "the trajectory method only; the projection approximation and the hard spheres are "
        "helium's). The neutral mass follows the gas unless you have changed it");
    lbPotential = new QLabel(FieldLabelText("potential"), AveragingGroup);
    cbPotential = new QComboBox(AveragingGroup);
    cbPotential->setObjectName("cbPotential");
    FillPotentials();
    lbAveraging = new QLabel(FieldLabelText("average"), AveragingGroup);
    cbAveraging = new QComboBox(AveragingGroup);
    cbAveraging->setObjectName("cbAveraging");
    // Each holds its choice of the option, by which the settings keep it.
    cbAveraging->addItem("Alpha/Beta grid", QStringLiteral("grid"));
    cbAveraging->addItem("Sphere (exact area)", QStringLiteral("sphere"));
    cbAveraging->setToolTip(
        "The program's own grid of Alpha and Beta turns, or view directions over the whole "
        "sphere with the exact projected area and a standard error");
    lbRadiusSet = new QLabel(FieldLabelText("radii"), AveragingGroup);
    cbRadiusSet = new QComboBox(AveragingGroup);
    cbRadiusSet->setObjectName("cbRadiusSet");
    cbRadiusSet->addItems({"Atoms + gas radius", "MOBCAL helium", "File..."});
    cbRadiusSet->setToolTip(
        "The atoms' radii with the gas atom radius added, MOBCAL's helium collision distances, "
        "or a file of 'Symbol radius' lines");
    lbRadiusFile = new QLabel(AveragingGroup);
    lbRadiusFile->setObjectName("lbRadiusFile");
    lbRadiusFile->hide();
    const OptionRow& precision = OptionNamed("precision");
    auto* precisionLabel = new QLabel(FieldLabelText(precision.Name), AveragingGroup);
    edPrecision = new QLineEdit(DefaultTextOf(precision, decimalSeparator_), AveragingGroup);
    edPrecision->setObjectName("edPrecision");
    edPrecision->setToolTip(
        "Sphere and the scattering methods: directions or rotations are added until the "
        "standard error is at most this percentage of the mean");
    edTemperature->setToolTip(
        "The gas's temperature: of the mobility, and of the particles the trajectory method "
        "follows");
    auto* layout = new QGridLayout(AveragingGroup);
    layout->addWidget(methodLabel, 0, 0);
    layout->addWidget(cbMethod, 0, 1);
    layout->addWidget(lbGas, 1, 0);
    layout->addWidget(cbGas, 1, 1);
    layout->addWidget(lbPotential, 2, 0);
    layout->addWidget(cbPotential, 2, 1);
    layout->addWidget(lbAveraging, 3, 0);
    layout->addWidget(cbAveraging, 3, 1);
    layout->addWidget(lbRadiusSet, 4, 0);
    layout->addWidget(cbRadiusSet, 4, 1);
    layout->addWidget(lbRadiusFile, 5, 0, 1, 2);
    layout->addWidget(precisionLabel, 6, 0);
    layout->addWidget(edPrecision, 6, 1);
    layout->setColumnStretch(1, 1);
    connect(cbRadiusSet, &QComboBox::activated, this, [this](int) { RadiusSetChange(); });
    connect(cbMethod, &QComboBox::currentIndexChanged, this, [this](int) { MethodChange(); });
    connect(cbGas, &QComboBox::currentIndexChanged, this, [this](int) { GasChange(); });
    ShowMethodControls();
}

QString TForm1::ChosenGas() const {
    return cbGas->currentData().toString();
}

void TForm1::FillPotentials() {
    // The potentials of the gas chosen, its default chosen.
    const std::string gasName = ChosenGas().toStdString();
    const std::optional<Gas> gas = FindGas(gasName);
    if (!gas) return;
    const QSignalBlocker quiet(cbPotential);
    cbPotential->clear();
    for (const std::string_view name : OptionNamed("potential").Choices) {
        const PairPotential* potential = FindPairPotential(name);
        // Those that describe the gas.
        if (potential && DescribesGas(*potential, gasName))
            cbPotential->addItem(QString::fromStdString(potential->Name),
                                 QString::fromStdString(potential->Source));
    }
    cbPotential->setCurrentText(QString::fromStdString(gas->PairParameters));
    cbPotential->setToolTip("The trajectory method's ion-gas pair parameters in " +
                            QString::fromStdString(gas->Label));
}

QString TForm1::DefaultGasMassText(const QString& gas) const {
    // Helium's is the field's own default (the option row's 4 u, as the program has always
    // taken it); another gas's is its standard mass, which the request gives its particles.
    if (gas.toStdString() == OptionNamed("gas").Default)
        return DefaultTextOf(OptionNamed("gas-mass"), decimalSeparator_);
    const std::optional<Gas> found = FindGas(gas.toStdString());
    return found ? QString::fromStdString(FormatGeneral(found->StandardMass, decimalSeparator_))
                 : QString();
}

void TForm1::GasChange() {
    const QString chosen = ChosenGas();
    if (chosen == shownGas_) return;
    // A mass the user typed stays; the default of the gas left becomes that of the gas chosen.
    if (edGasMass->text() == DefaultGasMassText(shownGas_))
        edGasMass->setText(DefaultGasMassText(chosen));
    shownGas_ = chosen;
    FillPotentials();
}

bool TForm1::SphereChosen() const {
    return cbAveraging->currentIndex() == SphereIndex;
}

QString TForm1::ChosenMethod() const {
    return cbMethod->currentData().toString();
}

const MethodRow& TForm1::ChosenMethodRow() const {
    return FirstMethodOf(ChosenMethod().toStdString());
}

bool TForm1::ScatteringChosen() const {
    return ChosenMethodRow().Scatters;
}

bool TForm1::CentredPicture() const {
    return SphereChosen() || ScatteringChosen() || structuresFromMacromolecule_;
}

void TForm1::MethodChange() {
    const QString chosen = ChosenMethod();
    if (chosen.isEmpty() || chosen == shownMethod_) return;
    const DefaultFields left = DefaultFieldsOf(shownMethod_, decimalSeparator_);
    const DefaultFields now = DefaultFieldsOf(chosen, decimalSeparator_);
    if (edPrecision->text() == left.Precision) edPrecision->setText(now.Precision);
    if (cbRadiusSet->currentIndex() == left.Radii) cbRadiusSet->setCurrentIndex(now.Radii);
    shownMethod_ = chosen;
    ShowMethodControls();
}

void TForm1::ShowMethodControls() {
    const MethodRow& method = ChosenMethodRow();
    const bool scattering = method.Scatters;
    // Random rotations replace the grid's turns and cells. The sliders stay: they turn the picture.
    for (QWidget* control : {static_cast<QWidget*>(lbAveraging), static_cast<QWidget*>(cbAveraging),
                             static_cast<QWidget*>(Label1), static_cast<QWidget*>(seNumAngles),
                             static_cast<QWidget*>(Label2), static_cast<QWidget*>(NumberStep)})
        control->setEnabled(!scattering);
    // The trajectory method's atoms are as large as its potential makes them.
    for (QWidget* control : {static_cast<QWidget*>(lbRadiusSet), static_cast<QWidget*>(cbRadiusSet),
                             static_cast<QWidget*>(lbRadiusFile)})
        control->setEnabled(method.TakesRadii);
    lbPotential->setVisible(method.NeedsPotential);
    cbPotential->setVisible(method.NeedsPotential);
    // Another gas than helium is for the methods that take any gas: the others show helium, and
    // the gas chosen for such a method comes back with it.
    const bool everyGas = method.EveryGas;
    const QString helium = QString::fromStdString(std::string(OptionNamed("gas").Default));
    if (auto* items = qobject_cast<QStandardItemModel*>(cbGas->model()))
        for (int row = 0; row < items->rowCount(); ++row)
            if (QStandardItem* item = items->item(row))
                item->setEnabled(everyGas || cbGas->itemData(row).toString() == helium);
    if (!everyGas && ChosenGas() != helium) {
        trajectoryGas_ = ChosenGas();
        cbGas->setCurrentIndex(cbGas->findData(helium));
    } else if (everyGas && !trajectoryGas_.isEmpty()) {
        const int kept = cbGas->findData(trajectoryGas_);
        trajectoryGas_.clear();
        if (kept >= 0) cbGas->setCurrentIndex(kept);
    }
    lbGas->setEnabled(everyGas);
    cbGas->setEnabled(everyGas);
}

void TForm1::RadiusSetChange() {
    if (cbRadiusSet->currentIndex() != RadiusFileIndex) return;
    const QString path = ChooseRadiusFile();
    const auto keepPrevious = [this] {
        cbRadiusSet->setCurrentIndex(radiusFile_.isEmpty() ? DefaultRadii : RadiusFileIndex);
    };
    if (path.isEmpty()) {
        keepPrevious();
        return;
    }
    // Read now, so that a file that cannot serve is said at once and the choice held stays.
    const bool read = RunCommand([&] { ReadRadiusFile(QFile::encodeName(path).toStdString()); });
    if (!read) {
        keepPrevious();
        return;
    }
    radiusFile_ = path;
    lbRadiusFile->setText(QFileInfo(path).fileName());
    lbRadiusFile->setToolTip(path);
    lbRadiusFile->show();
}

QString TForm1::ChosenRadii() const {
    switch (cbRadiusSet->currentIndex()) {
        case HeliumRadii:
            return QStringLiteral("mobcal-he");
        case RadiusFileIndex:
            if (!radiusFile_.isEmpty()) return radiusFile_;
            break;
    }
    return QString::fromStdString(std::string(DefaultRadiusSetName));
}

void TForm1::ShowRadii(const QString& radii) {
    const bool file = !radii.isEmpty() && radii.toStdString() != DefaultRadiusSetName &&
                      radii != QStringLiteral("mobcal-he");
    if (file) radiusFile_ = radii;
    cbRadiusSet->setCurrentIndex(file                                   ? RadiusFileIndex
                                 : radii == QStringLiteral("mobcal-he") ? HeliumRadii
                                                                        : DefaultRadii);
    lbRadiusFile->setText(file ? QFileInfo(radii).fileName() : QString());
    lbRadiusFile->setToolTip(file ? radii : QString());
    lbRadiusFile->setVisible(file);
}

RadiusSet TForm1::ChosenRadiusSet() const {
    switch (cbRadiusSet->currentIndex()) {
        case HeliumRadii:
            return *BuiltInRadiusSet("mobcal-he");
        case RadiusFileIndex:
            if (!radiusFile_.isEmpty())
                return ReadRadiusFile(QFile::encodeName(radiusFile_).toStdString());
            break;
    }
    return *BuiltInRadiusSet(DefaultRadiusSetName);
}

void TForm1::ApplyRadiusSet(const RadiusSet& set) {
    // As kestrane-cli does: the default set is PrepareAtoms' own radii.
    if (!set.AddsGasRadius) AssignCollisionRadii(State, set);
}

GivenOptions TForm1::AveragingOptions(bool sphere) const {
    GivenOptions given = WindowGivenOptions(decimalSeparator_);
    given.Set("average", OptionValue::Text(sphere ? "sphere" : "grid"));
    switch (cbRadiusSet->currentIndex()) {
        case HeliumRadii:
            given.Set("radii", OptionValue::Text("mobcal-he"));
            break;
        case RadiusFileIndex:
            if (!radiusFile_.isEmpty())
                given.Set("radii", OptionValue::Text(QFile::encodeName(radiusFile_).toStdString()));
            break;
    }
    // Only the default radii add the gas radius; any other set's distances include the gas.
    if (!given.Has("radii")) given.Set("gas-radius", FieldValue(edAtomRadius->text()));
    if (sphere) {
        given.Set("precision", FieldValue(edPrecision->text()));
    } else {
        // The spin edits read a value within their range, as "Calculate sigma" reads them.
        given.Set("angles", WholeValue(seNumAngles->Value()));
        given.Set("steps", WholeValue(NumberStep->Value()));
        given.Set("alpha", WholeValue(TrackBar2->sliderPosition()));
        given.Set("beta", WholeValue(TrackBar1->sliderPosition()));
    }
    if (Threads > 0) given.Set("threads", WholeValue(Threads));
    return given;
}

GivenOptions TForm1::ScatteringOptions() const {
    GivenOptions given = WindowGivenOptions(decimalSeparator_);
    const MethodRow& row = ChosenMethodRow();
    given.Set("method", FieldValue(ChosenMethod()));
    if (row.EveryGas) given.Set("gas", OptionValue::Text(ChosenGas().toStdString()));
    if (row.NeedsPotential) given.Set("potential", FieldValue(cbPotential->currentText()));
    // A method whose atoms are as large as its potential makes them takes no radii, and so no gas
    // radius either.
    if (row.TakesRadii) {
        // The set shown is the set used, though the hard spheres' own default is MOBCAL's.
        std::string radii = "default";
        if (cbRadiusSet->currentIndex() == HeliumRadii) radii = "mobcal-he";
        if (cbRadiusSet->currentIndex() == RadiusFileIndex && !radiusFile_.isEmpty())
            radii = QFile::encodeName(radiusFile_).toStdString();
        given.Set("radii", OptionValue::Text(radii));
        if (radii == "default") given.Set("gas-radius", FieldValue(edAtomRadius->text()));
    }
    given.Set("precision", FieldValue(edPrecision->text()));
    // The mobility's temperature is the gas's; its neutral mass is the program's own 4 u, so
    // the particles take the gas's real mass.
    given.Set("temperature", FieldValue(edTemperature->text()));
    if (Threads > 0) given.Set("threads", WholeValue(Threads));
    return given;
}

GivenOptions TForm1::MeasureOptions() const {
    return ScatteringChosen() ? ScatteringOptions() : AveragingOptions(SphereChosen());
}

EnergyUnit TForm1::ChosenEnergyUnit() const {
    GivenOptions given = WindowGivenOptions(decimalSeparator_);
    given.Set("energy-unit", FieldValue(cbEnergyUnit->currentText()));
    return BuildReading(given).Energy;
}

}  // namespace kestrane
