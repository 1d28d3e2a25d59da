// What a load gave in the results log, the PDB dialog's chains, and the ion mass taken from the
// molecule held.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "MacromoleculeDialog.h"
#include "UiTestSupport.h"

namespace kestrane::testing {
namespace {

QString Example(const char* name) {
    return QDir(KESTRANE_EXAMPLES).filePath(QString::fromLatin1(name));
}

TEST_F(WindowTest, TheLogSaysWhatEachLoadGave) {
    ASSERT_TRUE(Form->OpenFileGuessingLayout(Example("naphthalene.xyz")));
    EXPECT_TRUE(MemoLines().contains("18 atoms (C 10, H 8)"))
        << MemoLines().join("\n").toStdString();

    const char* const ubiquitin = "pdb/1ubq.pdb";
    const char* const kinase = "cif/1ake.cif.gz";
    for (const char* path : {ubiquitin, kinase})
        if (!QFileInfo::exists(SharedData(path)))
            GTEST_SKIP() << "shared data file " << SharedData(path).toStdString()
                         << " is absent (the folder ../shared/data beside the checkout)";
    ASSERT_TRUE(Form->OpenFileGuessingLayout(SharedData(ubiquitin)));
    EXPECT_TRUE(MemoLines().contains("602 atoms (C 378, N 105, O 118, S 1); 58 waters left out"))
        << MemoLines().join("\n").toStdString();

    // The dialog is offered the file's chains; chain B alone is kept.
    std::vector<std::string> offered;
    Form->AskMacromoleculeOptions = [&](MacromoleculeFilter& filter,
                                        const std::vector<std::string>& chains) {
        offered = chains;
        filter.Chains = {"B"};
        return true;
    };
    Open(SharedData(kinase));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
    EXPECT_EQ(offered, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Form->State.AtomCount, 1713);
    EXPECT_EQ(MemoLines().last(),
              "1713 atoms (C 1060, N 299, O 342, P 5, S 7); 137 waters left out; chain B");
}

// The real dialog, answered while it is shown.
bool AskWhileShown(MacromoleculeDialog& dialog, MacromoleculeFilter& filter,
                   const std::vector<std::string>& chains, const std::function<void()>& answer) {
    QTimer::singleShot(0, &dialog, answer);
    return dialog.Ask(filter, chains);
}

TEST(MacromoleculeDialogChains, EveryChainIsOfferedCheckedAndOneAtLeastMustStay) {
    MacromoleculeDialog dialog;
    MacromoleculeFilter filter{.NoWater = true, .Chains = {}};
    bool okWithNone = true;
    ASSERT_TRUE(AskWhileShown(dialog, filter, {"A", "B", "C"}, [&] {
        EXPECT_TRUE(dialog.ChainsGroup->isVisible());
        ASSERT_EQ(dialog.ChainBoxes.size(), 3u);
        for (QCheckBox* box : dialog.ChainBoxes) {
            EXPECT_TRUE(box->isChecked());
            box->setChecked(false);
        }
        okWithNone = dialog.OK->isEnabled();
        dialog.ChainBoxes[1]->setChecked(true);
        dialog.OK->click();
    }));
    EXPECT_FALSE(okWithNone);
    EXPECT_EQ(filter.Chains, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(filter.NoWater);

    // Offered again with that choice; every chain checked is no selection at all.
    ASSERT_TRUE(AskWhileShown(dialog, filter, {"A", "B", "C"}, [&] {
        EXPECT_FALSE(dialog.ChainBoxes[0]->isChecked());
        EXPECT_TRUE(dialog.ChainBoxes[1]->isChecked());
        for (QCheckBox* box : dialog.ChainBoxes) box->setChecked(true);
        dialog.OK->click();
    }));
    EXPECT_TRUE(filter.Chains.empty());

    // One chain leaves nothing to choose.
    ASSERT_TRUE(AskWhileShown(dialog, filter, {"A"}, [&] {
        EXPECT_FALSE(dialog.ChainsGroup->isVisible());
        EXPECT_TRUE(dialog.OK->isEnabled());
        dialog.OK->click();
    }));
    EXPECT_TRUE(filter.Chains.empty());
}

TEST_F(WindowTest, TheIonMassButtonFillsInTheMoleculesMass) {
    QToolButton* button = Form->btIonMassFromMolecule;
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(Form->edIonMass->text(), "19");

    ASSERT_TRUE(Form->OpenFileGuessingLayout(Example("naphthalene.xyz")));
    EXPECT_EQ(Form->edIonMass->text(), "19");  // the field stays as typed until asked
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // C10H8 by IUPAC's abridged weights: 10 x 12.011 + 8 x 1.008.
    EXPECT_EQ(Form->edIonMass->text(), "128.174");

    // A failed load keeps the molecule, and with it the button.
    Form->edIonMass->setText("19");
    Open(CoreData("does-not-exist.xyz"));
    EXPECT_TRUE(MemoLines().contains("This file could not be read; the molecule held is kept."));
    EXPECT_EQ(Form->State.AtomCount, 18);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(Form->edIonMass->text(), "128.174");
}

TEST(IonMassButton, WritesTheWindowsDecimalSeparator) {
    TForm1 form(',');
    ASSERT_TRUE(form.OpenFileGuessingLayout(Example("naphthalene.xyz")));
    form.btIonMassFromMolecule->click();
    EXPECT_EQ(form.edIonMass->text(), "128,174");
}

}  // namespace
}  // namespace kestrane::testing
