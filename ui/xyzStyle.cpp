#include "xyzStyle.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrane {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName("Form2");
    setWindowTitle("   *.xyz form");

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
    RadioButton5->setChecked(true);
    auto* buttons = new QButtonGroup(this);
    for (QRadioButton* button : {RadioButton5, RadioButton7, RadioButton1}) {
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

XyzVariant TForm2::Variant() const {
    if (RadioButton5->isChecked()) return XyzVariant::SymbolXYZ;
    if (RadioButton7->isChecked()) return XyzVariant::NumberXYZ;
    return XyzVariant::Abalone;
}

}  // namespace kestrane
