#pragma once
// The main window: the one MoleculeState, the controls that hold every calculation input, and the
// commands that the menus, buttons and sliders run. Its work lies in one file per job: MainForm.cpp
// builds it; MainFormCommands.cpp runs the scans and the mobility; MainFormOpen.cpp opens files;
// MainFormPicture.cpp draws, copies and saves the picture; MainFormAveraging.cpp holds the
// averaging group and MainFormMeasure.cpp measures through the request layer; MainFormEnsemble.cpp
// the ensembles; MainFormDesktop.cpp drops, recent files and keys; MainFormSettings.cpp the
// settings.

#include <QImage>
#include <QMainWindow>
#include <QPointF>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CrossSection.h"
#include "engine/Methods.h"
#include "engine/MoleculePicture.h"
#include "model/MoleculeState.h"
#include "model/RadiusSet.h"
#include "readers/FileText.h"
#include "readers/GeometryReaders.h"
#include "readers/StructureStream.h"
#include "run/MeasureStructure.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QVariant;
class QToolButton;

namespace kestrane {

struct GivenOptions;
class ConvergencePlot;
class EnsembleView;
class IntSpinEdit;
class PictureView;
class TAboutBox;
class TForm2;
struct TurnedMolecule;

// The user's decimal symbol from the system locale; '.' when it is not a single ASCII character.
char SystemDecimalSeparator();

// Qt hands the user's locale to the C library at start-up, whose number formatting would then
// put the user's separator where the text conventions expect '.': they take the separator as an
// argument instead, so the C library's numeric locale is set back to "C". Call once after the
// application object exists.
void KeepClassicNumericLocale();

// The results-log line for the files of the command line after the first: "Only one file can be
// opened; ignoring 'b.xyz' and 'c.log'."; empty for none.
QString IgnoredFilesLine(const QStringList& ignored);

// Where every scan writes its orientation log: a fixed folder on Windows, the home folder
// elsewhere.
QString DefaultOrientationLogPath();

// The left panel's groups, scrolled when the window is lower than they are; as wide as they need
// with room for the scroll bar.
class LeftPanelScroll : public QScrollArea {
  public:
    explicit LeftPanelScroll(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int FittingWidth() const;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(char decimalSeparator = SystemDecimalSeparator(), QWidget* parent = nullptr);
    ~TForm1() override;

    MoleculeState State;

    // Seams. Each defaults to the real dialog; the tests put their own answers in.
    std::function<QString()> ChooseFile;  // empty: cancelled
    std::function<void()> RunXyzDialog;   // the variant is then read from Form2
    std::function<void(const QString&)> ShowError;
    std::function<void()> OnYield;  // called at every yield of a scan
    QString OrientationLogPath = DefaultOrientationLogPath();
    // A file is read up to this many bytes: an endless input (a device, a pipe) becomes an error
    // instead of taking all the memory.
    std::uint64_t FileSizeLimit = DefaultSizeLimit;
    std::function<QString()> ChooseRadiusFile;  // empty: cancelled
    // The file to save to, for a title and a filter such as "PNG image (*.png)"; empty: cancelled.
    std::function<QString(const QString& title, const QString& filter)> ChooseSaveFile;
    // Asked when a PDB or mmCIF file is opened from the dialog or dropped: which atoms are kept,
    // and which of the file's chains (given in its order). false: cancelled.
    std::function<bool(MacromoleculeFilter&, const std::vector<std::string>& chains)>
        AskMacromoleculeOptions;
    // Threads of the sphere averaging; the figures are the same on any count.
    int Threads = 0;  // 0: as many as the machine has

    // The last folder, the window's place, the fields and the recent files are kept between runs
    // when this is set (the program sets it; the tests use their own settings location).
    bool RemembersSettings = false;
    void RestoreSettings();
    void SaveSettings();
    QStringList RecentFiles() const { return recentFiles_; }

    // Commands.
    void OpenClick();
    void CalcClick();
    void RadiusChange();
    void AngleChange();
    void Stop1Click();
    void Button4Click();
    // The ion mass field takes the molecule's mass from the standard atomic masses.
    void IonMassFromMoleculeClick();
    void CopyClick();
    void About1Click();
    // The averaging group's radius choice: "File..." asks for the radius file.
    void RadiusSetChange();
    // Measures every structure of the ensemble held and fills the ensemble's table.
    void EnsembleClick();
    // Shows structure `frame` (from 1) of the ensemble held.
    void ShowStructure(int frame);
    void SaveLogClick();
    void SavePictureClick();
    // A file dropped on the window or chosen from Open Recent opens as "Open..." would open it; a
    // folder or a file of no known kind is said in the error box and the molecule held stays.
    bool OpenDroppedFile(const QString& path);

    // Opens a file named on the command line as "Open..." would, with the XYZ layout recognised
    // from the file's text instead of asked. A file that gives no molecule (no reader for its
    // kind, unreadable, no atoms, a conversion error) is shown in the error box and the window
    // stays as it was. Whether the molecule was loaded and shown.
    bool OpenFileGuessingLayout(const QString& path);
    // The files of the command line: the first is opened (OpenFileGuessingLayout), and the others
    // are named in the results log as left out. Whether the first was loaded.
    bool OpenCommandLineFiles(const QStringList& files);

    bool ScanRunning() const { return scanRunning_; }
    bool SphereChosen() const;
    // The --method choice of the method chosen ("pa", "ehss", "tm"), and its first row.
    QString ChosenMethod() const;
    const MethodRow& ChosenMethodRow() const;
    // Exact hard-sphere scattering or the trajectory method rather than the projection
    // approximation: they average over random rotations, whatever the averaging chosen.
    bool ScatteringChosen() const;
    // Their last result, when "Calculate sigma" ran one.
    const std::optional<SigmaResult>& ScatteringResult() const { return scatteringResult_; }
    // The options of a request for the method chosen, with its averaging, gas and potential:
    // what "Calculate sigma" and "Calculate ensemble" give the request layer.
    GivenOptions MeasureOptions() const;
    // The sphere averaging's last result, when "Calculate sigma" ran it.
    const std::optional<SigmaResult>& SphereResult() const { return sphereResult_; }
    int StructureCount() const { return static_cast<int>(structures_.size()); }
    int ShownStructure() const { return shownStructure_; }
    char DecimalSeparator() const { return decimalSeparator_; }

    // The picture under the mouse. A drag turns the molecule by moving the Alpha (across) and
    // Beta (up and down) sliders, half a turn over the picture's side, each move then scanned as
    // a slider's move is; the wheel zooms the view about its centre (1 shows the whole frame).
    void DragPicture(QPoint moved);
    void ZoomPicture(double steps);
    void SetPictureZoom(double zoom);
    double PictureZoom() const { return zoom_; }
    // The resolution "Save picture..." writes a bitmap at: 1, 2 or 4 times the view's.
    int SavedPictureScale() const;

    // For the scan host.
    int PictureSide() const;
    void PaintMolecule(const TurnedMolecule& molecule);
    // An orientation of a "Calculate sigma" grid scan, for the plot.
    void RecordOrientation(double area, double meanSigma);
    void PlaceScaleLabel();

    // The controls, named as the layout names them.
    QFrame* Panel1;
    LeftPanelScroll* LeftScroll;  // in Panel1: the groups below
    QGroupBox* GroupBox1;
    QLabel* Label4;
    QSlider* TrackBar3;
    QLabel *StaticText1, *StaticText2;
    QLabel* Label5;
    QSlider* TrackBar2;
    QLabel *StaticText3, *StaticText4;
    QLabel* Label6;
    QSlider* TrackBar1;
    QLabel *StaticText6, *StaticText5;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    IntSpinEdit* seNumAngles;
    QLabel* Label2;
    IntSpinEdit* NumberStep;
    QLabel* Label3;
    QLineEdit* edAtomRadius;
    QCheckBox* ShowPicture;
    QPushButton* Button2;
    QPushButton* Stop1;
    QGroupBox* GroupBox3;
    QLabel* Label7;
    QLineEdit* edIonMass;
    QToolButton* btIonMassFromMolecule;  // off while no molecule is held
    QLabel* Label8;
    QLineEdit* edGasMass;
    QLabel* Label10;
    QLineEdit* edTemperature;
    QLabel* Label11;
    QLineEdit* edPressure;
    QLabel* Label12;
    QSpinBox* seCharge;  // the ion's charge state, "charge" of the option table
    QPushButton* Button4;
    QFrame* Panel3;
    QFrame* Panel2;
    QPlainTextEdit* Memo1;
    QLabel* lbAngle;
    PictureView* Image1;
    QLabel* lbQuadrate;
    QMenu* PopupMenu1;
    QAction *Open1, *Exit1, *CopyPicture1, *About1, *Copy1;
    QFileDialog* OpenDialog1;
    TAboutBox* AboutBox;
    TForm2* Form2;

    // Added beside the original controls.
    QGroupBox* AveragingGroup;
    QComboBox* cbMethod;  // the method rows' choices, each holding its name ("pa", ...)
    QLabel* lbGas;
    QComboBox* cbGas;  // the trajectory method's buffer gas: the gas row's choices, by name
    QLabel* lbPotential;
    QComboBox* cbPotential;  // the trajectory method's: the potential row's choices
    QLabel* lbAveraging;
    QComboBox* cbAveraging;  // "Alpha/Beta grid", "Sphere (exact area)"
    QLabel* lbRadiusSet;
    QComboBox* cbRadiusSet;  // "Atom radii + gas radius", "MOBCAL helium", "File..."
    QLineEdit* edPrecision;  // percent
    QLabel* lbRadiusFile;
    QGroupBox* EnsembleGroup;
    QLabel* lbStructure;
    QSpinBox* seStructure;
    QLineEdit* edBoltzmann;   // kelvin, of the ensemble's Boltzmann weights
    QComboBox* cbEnergyUnit;  // of the energies on XYZ comment lines: "hartree", ...
    QPushButton* btnEnsemble;
    QTabWidget* PictureTabs;  // the picture, the convergence plot and the ensemble's table
    ConvergencePlot* Plot;
    EnsembleView* Ensemble;
    QMenu* RecentMenu;
    QAction *SaveLog1, *SavePicture1, *ReadAllGaussian1, *Calculate1, *Stop2;
    QAction *PictureScale1, *PictureScale2, *PictureScale4;  // File > Picture resolution

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    enum class Deferred { Open, Calc, Ensemble };
    // "Open..." asks for the XYZ layout and reports an unreadable file or one without atoms in the
    // results log only; a file named on the command line has its layout recognised, and such a
    // file is an error.
    enum class OpenedFrom { Dialog, CommandLine };

    void BuildLeftPanel();
    void BuildRightPanel();
    void BuildMenus();
    void BuildAveragingGroup();
    void BuildEnsembleGroup();
    void BuildDesktopMenus();
    // The method of the settings: kept by its name; a file of older runs keeps its place in the
    // list, which is read as the method that place held then.
    void RestoreMethod(const QVariant& saved);
    // The text fields the settings keep, by the options they set.
    std::vector<std::pair<std::string_view, QLineEdit*>> TextFields() const;
    void AddRecentFile(const QString& path);
    void RefreshRecentMenu();
    // PrepareAtoms of the window's molecule (or of the next one shown) with the "Gas atom radius"
    // field read by its option row.
    void PrepareWindowAtoms(MoleculeState& state, int count) const;
    // The radius set chosen in the averaging group: the built-in default set adds the gas radius.
    RadiusSet ChosenRadiusSet() const;
    // The radius choice as the option names it ("default", "mobcal-he" or the file's path), and
    // the choice of that name shown.
    QString ChosenRadii() const;
    void ShowRadii(const QString& radii);
    void ApplyRadiusSet(const RadiusSet& set);
    // The averaging fields as the options of a request (the sphere's or the grid's), read with the
    // window's decimal separator and named by the fields' labels in messages.
    GivenOptions AveragingOptions(bool sphere) const;
    GivenOptions ScatteringOptions() const;
    // Greys out what the method chosen does not take; a field that still holds the default of the
    // method left takes that of the method chosen.
    void MethodChange();
    void ShowMethodControls();
    // The gas row's name of the gas chosen: "he", "n2".
    QString ChosenGas() const;
    // The potential choice offers the potentials of the gas chosen; a neutral mass that is the
    // default of the gas left becomes that of the gas chosen.
    void GasChange();
    void FillPotentials();
    QString DefaultGasMassText(const QString& gas) const;
    // The sphere averaging or a scattering method on the molecule shown, through the request
    // layer's step, with its live plot.
    void RunMeasure();
    // The molecule held as a structure of its file, with the partial charges the file gives.
    Structure StructureShown() const;
    // The energy unit chosen, for the structures of the next file read.
    EnergyUnit ChosenEnergyUnit() const;
    // After a molecule is loaded from `path`: reads its structures when the file may hold several.
    void ReadStructures(const QString& path, const StructureOptions& options);
    // The structures of the file just opened, when it holds several: the ensemble group shows them.
    // cutShort: the file's later structures could not be read, so an ensemble of these is partial.
    void KeepStructures(const QString& path, std::vector<Structure> read, bool cutShort = false);
    // A file read as structures from the start: PDB and mmCIF, and XYZ files of several frames,
    // which the one-molecule readers would refuse at their second frame. layout: the XYZ layout.
    void LoadFirstStructure(const QString& path, OpenedFrom from,
                            std::optional<XyzVariant> layout = std::nullopt);
    void ShowStructureLabel();
    // Whether the picture is drawn in the frame centred on the molecule: the sphere averaging's.
    bool CentredPicture() const;
    void ConnectSlider(QSlider* slider, void (TForm1::*handler)());

    // Runs one command; a conversion error ends it and is shown in the error box. Whether it ran
    // to its end.
    bool RunCommand(const std::function<void()>& command);
    // A command that starts a full scan while one runs stops that scan and waits for its end.
    bool DeferWhileScanning(Deferred command);
    void RunDeferredCommands();
    // A file that gave no molecule, named as the user wrote it.
    [[noreturn]] static void FailFile(const QString& path, const std::string& message);
    void LoadGeometry(const QString& path, OpenedFrom from);
    bool OpenSteps(const QString& path, OpenedFrom from);
    void RunScan(bool addSummary);
    // Results-log lines when the grid of the last scan cannot measure the molecule well.
    void AddGridFitLines();
    void RenderPicture();
    // The picture of the last painted orientation at `size` (view pixels) times `ratio`.
    QImage DrawPicture(QSize size, qreal ratio) const;
    // The side the frame is drawn at: the shorter side of `size` times the zoom.
    int ZoomedSide(QSize size) const;
    bool SavePictureSvg(const QString& path);
    // The discs in their order, the frame drawn at `side` and centred in `size`.
    static void PaintDiscs(QPainter& painter, QSize size, int side,
                           const std::vector<DiscRect>& discs);

    char decimalSeparator_;
    bool scanRunning_ = false;
    bool plotting_ = false;  // a "Calculate sigma" grid scan feeds the plot
    std::optional<SigmaResult> sphereResult_;
    std::optional<SigmaResult> scatteringResult_;
    QString shownMethod_;    // the method whose defaults the fields hold
    QString shownGas_;       // the gas whose default mass the field may hold
    QString trajectoryGas_;  // the gas the trajectory method had, while another method shows helium
    QString radiusFile_;
    QStringList recentFiles_;
    std::vector<Structure> structures_;
    // The one structure of the file held when it has no other: the window's molecule as its file
    // gives it, with its charges, which the window's own reading leaves out.
    std::optional<Structure> loneStructure_;
    QString heldPath_;                 // the file the molecule held was read from
    QString structuresPath_;           // the file they were read from
    bool structuresCutShort_ = false;  // the file could not be read to its end
    bool structuresFromMacromolecule_ = false;
    // A crystal's waters are no part of a gas-phase ion: the dialog offers them left out.
    MacromoleculeFilter macromoleculeFilter_{.NoWater = true, .Chains = {}};
    int shownStructure_ = 0;
    bool closing_ = false;
    std::deque<Deferred> deferred_;

    // The last painted orientation, kept so that the picture can be painted again at a new size.
    struct PaintedMolecule {
        std::vector<double> X, Y, Z, Radius;
        std::vector<Color> Colors;
        double FrameWidth = 0.0;
        int RadiusPosition = 0;
        bool Centred = false;  // in the sphere averaging's frame, centred on the discs
    };
    std::optional<PaintedMolecule> painted_;
    double zoom_ = 1.0;
    QPointF dragRest_;  // degrees of a drag not yet given to the sliders
};

}  // namespace kestrane
