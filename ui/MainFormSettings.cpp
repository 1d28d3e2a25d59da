// The main window's settings kept between runs: the window's place, the last folder, the recent
// files, and each field and choice under the name of the option it sets.

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <iterator>
#include <utility>
#include <vector>

#include "IntSpinEdit.h"
#include "MainForm.h"
#include "run/OptionTable.h"

namespace kestrane {

std::vector<std::pair<std::string_view, QLineEdit*>> TForm1::TextFields() const {
    return {
        {"gas-radius", edAtomRadius},          {"ion-mass", edIonMass},  {"gas-mass", edGasMass},
        {"temperature", edTemperature},        {"pressure", edPressure}, {"precision", edPrecision},
        {"boltzmann-temperature", edBoltzmann}};
}

namespace {

// A field's value is kept under its option's name; older runs kept it under the widget's name.
QVariant KeptValue(const QSettings& settings, std::string_view option, const QString& older) {
    const QVariant value = settings.value("fields/" + QString::fromStdString(std::string(option)));
    return value.isValid() ? value : settings.value("fields/" + older);
}

}  // namespace

void TForm1::RestoreSettings() {
    QSettings settings;
    if (const QByteArray geometry = settings.value("window/geometry").toByteArray();
        !geometry.isEmpty())
        restoreGeometry(geometry);
    const QString folder = settings.value("files/lastFolder").toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) OpenDialog1->setDirectory(folder);
    recentFiles_ = settings.value("files/recent").toStringList();
    RefreshRecentMenu();
    for (const auto& [option, field] : TextFields()) {
        const QVariant value = KeptValue(settings, option, field->objectName());
        if (value.isValid()) field->setText(value.toString());
    }
    // A value that is no number leaves the charge as it is; the spin box clamps one out of range.
    bool whole = false;
    const int charge = KeptValue(settings, "charge", seCharge->objectName()).toInt(&whole);
    if (whole) seCharge->setValue(charge);
    // A unit no longer offered leaves the default chosen.
    if (const int unit = cbEnergyUnit->findText(
            KeptValue(settings, "energy-unit", QStringLiteral("energyUnit")).toString());
        unit >= 0)
        cbEnergyUnit->setCurrentIndex(unit);
    for (const auto& [option, spin] :
         {std::pair<std::string_view, IntSpinEdit*>{"angles", seNumAngles},
          {"steps", NumberStep}}) {
        const QVariant value = KeptValue(settings, option, spin->objectName());
        if (value.isValid()) spin->SetText(value.toString());
    }
    // Older runs kept the averaging and the radius set by their places in the lists, and the radius
    // file apart; the places never change.
    QString average = settings.value("fields/average").toString();
    if (average.isEmpty() && settings.value("fields/averaging").toInt() == 1) average = "sphere";
    if (const int chosen = cbAveraging->findData(average); chosen >= 0)
        cbAveraging->setCurrentIndex(chosen);
    QString radii = settings.value("fields/radii").toString();
    if (settings.contains("fields/radiusFile")) {
        const int place = settings.value("fields/radii").toInt();
        radii = place == 1   ? QStringLiteral("mobcal-he")
                : place == 2 ? settings.value("fields/radiusFile").toString()
                             : QString();
    }
    // A radius file is read again at each calculation; an empty name falls back to the default.
    ShowRadii(radii);
    // The fields restored above are the user's: the method's defaults replace none of them.
    {
        const QSignalBlocker quiet(cbMethod);
        RestoreMethod(settings.value("fields/method"));
        shownMethod_ = ChosenMethod();
    }
    ShowMethodControls();
    // The gas the trajectory method was last given; its potentials are then offered.
    if (const int gas = cbGas->findData(settings.value("fields/gas").toString()); gas >= 0) {
        if (cbGas->isEnabled()) {
            const QSignalBlocker quiet(cbGas);  // the mass restored above is the user's
            cbGas->setCurrentIndex(gas);
            shownGas_ = ChosenGas();
            FillPotentials();
        } else if (gas != cbGas->currentIndex()) {
            trajectoryGas_ = cbGas->itemData(gas).toString();
        }
    }
    if (const int potential = cbPotential->findText(settings.value("fields/potential").toString());
        potential >= 0)
        cbPotential->setCurrentIndex(potential);
    ReadAllGaussian1->setChecked(settings.value("files/allGaussianTables", false).toBool());
}

void TForm1::RestoreMethod(const QVariant& saved) {
    // The list's places before the method was kept by name; they never change.
    static const char* const OldPlaces[] = {"pa", "ehss", "tm"};
    QString name = saved.toString();
    bool place = false;
    const int old = name.toInt(&place);
    if (place && old >= 0 && old < static_cast<int>(std::size(OldPlaces))) name = OldPlaces[old];
    const int found = cbMethod->findData(name);
    // A name no row has any more leaves the default.
    cbMethod->setCurrentIndex(found >= 0 ? found
                                         : cbMethod->findData(QString::fromStdString(
                                               std::string(OptionNamed("method").Default))));
}

void TForm1::SaveSettings() {
    QSettings settings;
    settings.setValue("window/geometry", saveGeometry());
    settings.setValue("files/lastFolder", OpenDialog1->directory().absolutePath());
    settings.setValue("files/recent", recentFiles_);
    // Each field under its option's name; the older runs' names go.
    const auto keep = [&settings](std::string_view option, const QVariant& value) {
        settings.setValue("fields/" + QString::fromStdString(std::string(option)), value);
    };
    for (const auto& [option, field] : TextFields()) {
        keep(option, field->text());
        settings.remove("fields/" + field->objectName());
    }
    keep("charge", seCharge->value());
    keep("energy-unit", cbEnergyUnit->currentText());
    keep("angles", seNumAngles->text());
    keep("steps", NumberStep->text());
    keep("average", cbAveraging->currentData());
    keep("radii", ChosenRadii());
    keep("method", ChosenMethod());
    keep("gas", trajectoryGas_.isEmpty() ? ChosenGas() : trajectoryGas_);
    keep("potential", cbPotential->currentText());
    for (const QString& older :
         {seCharge->objectName(), QStringLiteral("energyUnit"), seNumAngles->objectName(),
          NumberStep->objectName(), QStringLiteral("averaging"), QStringLiteral("radiusFile")})
        settings.remove("fields/" + older);
    settings.setValue("files/allGaussianTables", ReadAllGaussian1->isChecked());
}

}  // namespace kestrane
