// The main window's construction: its panels, groups, menus and dialogs, and closing it.

#include "MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <clocale>
#include <memory>

#include "ConvergencePlot.h"
#include "EnsembleView.h"
#include "FileFilters.h"
#include "IntSpinEdit.h"
#include "MacromoleculeDialog.h"
#include "PictureView.h"
#include "WindowOptions.h"
#include "about.h"
#include "readers/FormatTable.h"
#include "run/OptionTable.h"
#include "text/TextConversions.h"
#include "xyzStyle.h"

namespace kestrane {

// The separator has to fit one char, so a locale whose decimal point is longer or outside ASCII,
// such as the Arabic U+066B, falls back to '.'.
char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 128) return static_cast<char>(point[0].unicode());
    return '.';
}

// On Unix, constructing a QApplication sets the C locale from the environment, after which strtod
// and printf could expect a decimal comma. To last, this has to be called after that construction.
void KeepClassicNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

QString DefaultOrientationLogPath() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\geometry\\Data\\data.csv");
#else
    return QDir::homePath() + QStringLiteral("/geometry/Data/data.csv");
#endif
}

namespace {

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The given width and the height of 21 are lower bounds: expandedTo takes the larger value in each
// direction, so 73 x 21 against a hint of 60 x 24 gives 73 x 24 and a large font is not cut.
QLineEdit* Field(const char* name, const QString& text, int minimumWidth, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setMinimumSize(QSize(minimumWidth, 21).expandedTo(field->minimumSizeHint()));
    return field;
}

QPushButton* Button(const char* name, const QString& text, int minimumWidth, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(QSize(minimumWidth, 25).expandedTo(button->minimumSizeHint()));
    return button;
}

// A slider with its two end labels under its ends.
QWidget* SliderWithEnds(QSlider* slider, QLabel* low, QLabel* high, int minimumHeight) {
    // The cell takes over the slider's parent, so it must be created before the slider is moved
    // into it. The cell then owns the slider and both labels.
    auto* cell = new QWidget(slider->parentWidget());
    slider->setParent(cell);
    low->setParent(cell);
    high->setParent(cell);
    // The height is capped at 30: the 41, 40 and 34 passed for the viewing rows all come out as
    // 30.
    slider->setMinimumSize(174, std::min(minimumHeight, 30));
    auto* ends = new QHBoxLayout;
    ends->setContentsMargins(6, 0, 6, 0);
    ends->addWidget(low);
    ends->addStretch();
    ends->addWidget(high);
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(slider);
    layout->addLayout(ends);
    return cell;
}

QSlider* Slider(const char* name, int maximum, int position, int page, const QString& hint,
                QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    // The range goes in before the position, because QSlider clamps a value to its current range
    // and the default one ends at 99.
    slider->setRange(0, maximum);
    slider->setValue(position);
    slider->setSingleStep(1);
    slider->setPageStep(page);
    // One tick per page step: a range of 360 with pages of 45 shows nine ticks, both ends
    // included.
    slider->setTickInterval(page);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setToolTip(hint);
    return slider;
}

}  // namespace

// With no horizontal bar, groups wider than the viewport could not be reached. The width is
// therefore guaranteed through the size hints below, and only the height is left to scroll.
LeftPanelScroll::LeftPanelScroll(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The narrowest width that shows the groups uncut, or just the bar and frame while no widget is
// set. Groups needing 230 and a bar of 15 give 245, as the frame is switched off and adds nothing.
int LeftPanelScroll::FittingWidth() const {
    const int groups = widget() ? widget()->minimumSizeHint().width() : 0;
    // Room for the scroll bar is kept, so that its appearing squeezes no group.
    return groups + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

QSize LeftPanelScroll::sizeHint() const {
    const int height = widget() ? widget()->sizeHint().height() : 0;
    return {FittingWidth(), height + 2 * frameWidth()};
}

// The width is the same as in sizeHint, so a layout cannot squeeze the groups sideways. The height
// may shrink to 120 whatever the groups need, because they scroll.
QSize LeftPanelScroll::minimumSizeHint() const {
    return {FittingWidth(), 120};
}

// QScrollArea::setWidget installs the area as an event filter on its widget, so the groups' layout
// requests arrive here without further registration. updateGeometry makes the surrounding layout
// ask for the hints again. The base filter still has to see the event, since QScrollArea uses it
// to follow the widget's size.
bool LeftPanelScroll::eventFilter(QObject* watched, QEvent* event) {
    // A group shown or hidden changes the width the groups need.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

// The order matters: the panels create the widgets that the menus, the tab order and the callbacks
// below refer to. BuildMenus connects to Image1, and Plot and Ensemble exist once BuildRightPanel
// has run.
TForm1::TForm1(char decimalSeparator, QWidget* parent)
    : QMainWindow(parent), decimalSeparator_(decimalSeparator) {
    setObjectName("Form1");
    setWindowTitle("Kestrane");
    setWindowIcon(QIcon(QPixmap::fromImage(AboutPicture())));

    auto* central = new QWidget(this);
    setCentralWidget(central);
    BuildLeftPanel();
    BuildRightPanel();
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel3, 1);
    BuildMenus();

    // Each call places its second widget directly after its first, so the pairs form a chain:
    // every call starts from the widget where the one before ended. A new field has to be linked
    // in on both sides.
    setTabOrder(TrackBar3, TrackBar2);
    setTabOrder(TrackBar2, TrackBar1);
    setTabOrder(TrackBar1, ShowPicture);
    setTabOrder(ShowPicture, seNumAngles);
    setTabOrder(seNumAngles, NumberStep);
    setTabOrder(NumberStep, edAtomRadius);
    setTabOrder(edAtomRadius, Button2);
    setTabOrder(Button2, Stop1);
    setTabOrder(Stop1, edIonMass);
    setTabOrder(edIonMass, edGasMass);
    setTabOrder(edGasMass, edTemperature);
    setTabOrder(edTemperature, edPressure);
    setTabOrder(edPressure, seCharge);
    setTabOrder(seCharge, Button4);
    setTabOrder(Button4, Memo1);

    // These dialogs are created once and reused; as children of the window they are deleted with
    // it.
    AboutBox = new TAboutBox(this);
    Form2 = new TForm2(this);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    // The format table's list begins with the original rows.
    OpenDialog1->setNameFilters(QtNameFilters(QString::fromStdString(FileFilterList())));
    OpenDialog1->setDefaultSuffix("xyz");
    // AnyFile also accepts a typed name that does not exist, so a path returned by ChooseFile may
    // still fail to open.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
#ifdef Q_OS_WIN
    OpenDialog1->setDirectory(QStringLiteral("C:\\"));
#else
    OpenDialog1->setDirectory(QDir::homePath());
#endif

    // An empty string stands for a cancelled dialog. If several files come back, the first is
    // taken.
    ChooseFile = [this]() -> QString {
        if (OpenDialog1->exec() != QDialog::Accepted) return {};
        const QStringList files = OpenDialog1->selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    };
    RunXyzDialog = [this] { Form2->exec(); };
    ShowError = [this](const QString& text) { QMessageBox::critical(this, "Kestrane", text); };
    // One dialog serves all questions; the lambda captures its pointer, and the window owns it.
    auto* macromolecules = new MacromoleculeDialog(this);
    AskMacromoleculeOptions = [this, macromolecules](MacromoleculeFilter& filter,
                                                     const std::vector<std::string>& chains) {
        // What the caller put into the filter is overwritten at once. After a cancel it holds the
        // remembered choice rather than a new one, so the false result has to be checked.
        filter = macromoleculeFilter_;  // the last choice is offered again, but not its chains
        if (!macromolecules->Ask(filter, chains)) return false;
        macromoleculeFilter_ = filter;
        // Another file's chain names would fail this one, opened without the dialog.
        macromoleculeFilter_.Chains.clear();
        return true;
    };
    ChooseRadiusFile = [this] {
        // The radius and save dialogs start in the open dialog's directory, so they follow the
        // user to wherever the last file was chosen.
        return QFileDialog::getOpenFileName(this, "Radius file", OpenDialog1->directory().path(),
                                            "Radius file (*.txt *.dat *.rad);;Any file (*)");
    };
    ChooseSaveFile = [this](const QString& title, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, OpenDialog1->directory().path(), filter);
    };
    // The plot and the table call the window's ShowError through a lambda instead of holding a
    // copy, so replacing the window's function later changes theirs too. ChooseSaveFile is passed
    // on in the same way.
    Plot->ShowError = [this](const QString& text) { ShowError(text); };
    Plot->ChooseSaveFile = [this](const QString& filter) {
        return ChooseSaveFile("Save the plot", filter);
    };
    Ensemble->ShowError = [this](const QString& text) { ShowError(text); };
    Ensemble->ChooseCsvFile = [this] {
        return ChooseSaveFile("Save the table", "CSV file (*.csv)");
    };
    Ensemble->OnStructureChosen = [this](int frame) { ShowStructure(frame); };
    setAcceptDrops(true);

    // The initial client area; the layouts' minimums win where the fonts need more room.
    resize(746, 557 + menuBar()->sizeHint().height());
    move(199, 246);
}

TForm1::~TForm1() = default;

// Builds the groups from top to bottom and stacks them in one widget inside the scroll area. The
// groups start as children of Panel1; adding them to the layout of that inner widget moves them
// there, which is what makes them scroll.
void TForm1::BuildLeftPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The groups scroll within the panel: the window then fits a laptop's screen (1366 x 768)
    // with every group, the ensemble's among them, in reach.
    LeftScroll = new LeftPanelScroll(Panel1);
    LeftScroll->setObjectName("LeftScroll");
    auto* groups = new QWidget(LeftScroll);
    groups->setObjectName("LeftGroups");

    // Viewing.
    GroupBox1 = new QGroupBox("Viewing", Panel1);
    GroupBox1->setObjectName("GroupBox1");
    Label4 = NamedLabel("Label4", "Radius", GroupBox1);
    TrackBar3 = Slider("TrackBar3", 100, 30, 10, "Atomic radius scaling factor", GroupBox1);
    StaticText1 = NamedLabel("StaticText1", "0", GroupBox1);
    StaticText2 = NamedLabel("StaticText2", "1", GroupBox1);
    Label5 = NamedLabel("Label5", "Alpha", GroupBox1);
    TrackBar2 = Slider("TrackBar2", 360, 0, 45, "Rotate the view", GroupBox1);
    StaticText3 = NamedLabel("StaticText3", "0", GroupBox1);
    StaticText4 = NamedLabel("StaticText4", "360", GroupBox1);
    Label6 = NamedLabel("Label6", "Beta", GroupBox1);
    TrackBar1 = Slider("TrackBar1", 360, 0, 45, "Rotate the view", GroupBox1);
    StaticText6 = NamedLabel("StaticText6", "0", GroupBox1);
    StaticText5 = NamedLabel("StaticText5", "360", GroupBox1);
    auto* viewing = new QGridLayout(GroupBox1);
    viewing->setHorizontalSpacing(6);
    viewing->setVerticalSpacing(2);
    // One entry per grid row, from the top. Beta's low end is StaticText6 and its high end
    // StaticText5, the reverse of the numbering in the rows above it.
    const struct {
        QLabel* Name;
        QSlider* Slider;
        QLabel *Low, *High;
        int Height;
    } rows[] = {{Label4, TrackBar3, StaticText1, StaticText2, 41},
                {Label5, TrackBar2, StaticText3, StaticText4, 40},
                {Label6, TrackBar1, StaticText6, StaticText5, 34}};
    int row = 0;
    for (const auto& r : rows) {
        r.Name->setContentsMargins(0, 4, 0, 0);
        viewing->addWidget(r.Name, row, 0, Qt::AlignLeft | Qt::AlignTop);
        viewing->addWidget(SliderWithEnds(r.Slider, r.Low, r.High, r.Height), row, 1);
        ++row;
    }
    viewing->setColumnStretch(1, 1);
    // Both angle sliders share one handler, which therefore has to work from the two positions
    // together.
    ConnectSlider(TrackBar3, &TForm1::RadiusChange);
    ConnectSlider(TrackBar2, &TForm1::AngleChange);
    ConnectSlider(TrackBar1, &TForm1::AngleChange);

    // Cross section.
    GroupBox2 = new QGroupBox("Cross section", Panel1);
    GroupBox2->setObjectName("GroupBox2");
    // The ranges and initial values are those of the option table's rows.
    const OptionRow& angles = OptionNamed("angles");
    Label1 = NamedLabel("Label1", FieldLabelText(angles.Name), GroupBox2);
    // The 100 here and the 50 for the steps are what one arrow click adds. IntSpinEdit clamps the
    // result, so a click near an end of the range stops at that end.
    seNumAngles = new IntSpinEdit(LowestOf(angles), HighestOf(angles), 100,
                                  DefaultIntegerOf(angles), decimalSeparator_, GroupBox2);
    seNumAngles->setObjectName("seNumAngles");
    seNumAngles->setToolTip(FieldLabelText(angles.Name));
    const OptionRow& steps = OptionNamed("steps");
    Label2 = NamedLabel("Label2", FieldLabelText(steps.Name), GroupBox2);
    NumberStep = new IntSpinEdit(LowestOf(steps), HighestOf(steps), 50, DefaultIntegerOf(steps),
                                 decimalSeparator_, GroupBox2);
    NumberStep->setObjectName("NumberStep");
    NumberStep->setToolTip(FieldLabelText(steps.Name));
    for (IntSpinEdit* spin : {seNumAngles, NumberStep})
        spin->setMinimumSize(QSize(73, 22).expandedTo(spin->minimumSizeHint()));
    const OptionRow& gasRadius = OptionNamed("gas-radius");
    Label3 = NamedLabel("Label3", FieldLabelText(gasRadius.Name), GroupBox2);
    // The default is written with the window's decimal separator, the same form in which the user
    // is expected to type.
    edAtomRadius =
        Field("edAtomRadius", DefaultTextOf(gasRadius, decimalSeparator_), 73, GroupBox2);
    ShowPicture = new QCheckBox("Show picture during calculation", GroupBox2);
    ShowPicture->setObjectName("ShowPicture");
    ShowPicture->setChecked(true);
    Button2 = Button("Button2", "Calculate sigma", 91, GroupBox2);
    Stop1 = Button("Stop1", "Stop", 80, GroupBox2);
    connect(Button2, &QPushButton::clicked, this, &TForm1::CalcClick);
    connect(Stop1, &QPushButton::clicked, this, &TForm1::Stop1Click);
    auto* cross = new QGridLayout(GroupBox2);
    cross->addWidget(Label1, 0, 0);
    cross->addWidget(seNumAngles, 0, 1);
    cross->addWidget(Label2, 1, 0);
    cross->addWidget(NumberStep, 1, 1);
    cross->addWidget(Label3, 2, 0);
    cross->addWidget(edAtomRadius, 2, 1);
    cross->addWidget(ShowPicture, 3, 0, 1, 2);
    // The buttons have a row layout of their own across both columns, so their widths do not
    // affect the label and field columns; the stretch keeps Stop at the right edge.
    auto* crossButtons = new QHBoxLayout;
    crossButtons->addWidget(Button2);
    crossButtons->addStretch();
    crossButtons->addWidget(Stop1);
    cross->addLayout(crossButtons, 4, 0, 1, 2);
    cross->setColumnStretch(1, 1);

    // Diffusion and mobility.
    GroupBox3 = new QGroupBox("Diffusion and mobility", Panel1);
    GroupBox3->setObjectName("GroupBox3");
    // Named and started as the option table's rows, in the window's decimal form.
    const auto label = [this](const char* name, std::string_view option) {
        return NamedLabel(name, FieldLabelText(option), GroupBox3);
    };
    const auto field = [this](const char* name, std::string_view option) {
        return Field(name, DefaultTextOf(OptionNamed(option), decimalSeparator_), 80, GroupBox3);
    };
    Label7 = label("Label7", "ion-mass");
    edIonMass = field("edIonMass", "ion-mass");
    btIonMassFromMolecule = new QToolButton(GroupBox3);
    btIonMassFromMolecule->setObjectName("btIonMassFromMolecule");
    btIonMassFromMolecule->setText("Molecule");
    btIonMassFromMolecule->setToolTip(
        "The molecule's mass from the standard atomic masses, as kestrane-cli sigma --mobility "
        "takes it");
    // Nothing is open yet at construction, so there is no molecule to take a mass from.
    btIonMassFromMolecule->setEnabled(false);
    connect(btIonMassFromMolecule, &QToolButton::clicked, this, &TForm1::IonMassFromMoleculeClick);
    Label8 = label("Label8", "gas-mass");
    edGasMass = field("edGasMass", "gas-mass");
    Label10 = label("Label10", "temperature");
    edTemperature = field("edTemperature", "temperature");
    Label11 = label("Label11", "pressure");
    edPressure = field("edPressure", "pressure");
    const OptionRow& charge = OptionNamed("charge");
    Label12 = label("Label12", charge.Name);
    // A plain QSpinBox, unlike the two fields above: it does not keep typed text that is no whole
    // number.
    seCharge = new QSpinBox(GroupBox3);
    seCharge->setObjectName("seCharge");
    seCharge->setRange(LowestOf(charge), HighestOf(charge));
    seCharge->setValue(DefaultIntegerOf(charge));
    seCharge->setToolTip(QString::fromStdString(std::string(charge.Help)));
    Button4 = Button("Button4", "Calculate mobility ", 91, GroupBox3);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    auto* mobility = new QGridLayout(GroupBox3);
    const std::pair<QLabel*, QWidget*> fields[] = {{Label7, edIonMass},
                                                   {Label8, edGasMass},
                                                   {Label10, edTemperature},
                                                   {Label11, edPressure},
                                                   {Label12, seCharge}};
    // The counter is used again from the viewing rows, so it must restart at 0. After the five
    // fields it stands at 5, the row that the mobility button takes below them.
    row = 0;
    for (const auto& [label, field] : fields) {
        mobility->addWidget(label, row, 0);
        mobility->addWidget(field, row, 1);
        ++row;
    }
    // Row 0 is the ion mass, so the button sits beside the field it fills; moving that field in
    // the table above means changing this row as well.
    mobility->addWidget(btIonMassFromMolecule, 0, 2);
    mobility->addWidget(Button4, row, 0, 1, 2, Qt::AlignLeft);
    mobility->setColumnStretch(1, 1);

    // The groups are at least 217 wide, and wider where their texts need it: a fixed minimum
    // would let the window squeeze them until the labels are cut.
    auto* layout = new QVBoxLayout(groups);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    // The strut does not count the margins: with 8 on either side the content is at least 233
    // wide.
    layout->addStrut(217);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    BuildAveragingGroup();
    layout->addWidget(AveragingGroup);
    layout->addWidget(GroupBox3);
    BuildEnsembleGroup();
    layout->addWidget(EnsembleGroup);
    layout->addStretch();
    // The widget needs its layout before it is handed over, or QScrollArea may not show it. The
    // area owns the widget from here on.
    LeftScroll->setWidget(groups);
    auto* outer = new QVBoxLayout(Panel1);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(LeftScroll);
    // An explicitly hidden child stays hidden when its window is shown, so the panel needs a show
    // call of its own.
    Panel1->hide();
}

// Stacks the log, the status line and the tabs from top to bottom. The first two have fixed
// heights, so the tabs, added with a stretch of 1, take all the remaining room.
void TForm1::BuildRightPanel() {
    Panel3 = new QFrame(this);
    Panel3->setObjectName("Panel3");
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setLineWidth(1);
    Panel3->setContentsMargins(1, 1, 1, 1);
    QPalette white = Panel3->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel3->setPalette(white);
    // Without this a child widget does not paint its own window colour, and the white set above
    // would have no effect on the frame.
    Panel3->setAutoFillBackground(true);

    Panel2 = new QFrame(Panel3);
    Panel2->setObjectName("Panel2");
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* logLayout = new QVBoxLayout(Panel2);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(Memo1);
    // Room for eight lines of the log and never less than 140: a line spacing of 15 gives 132 and
    // so 140, a spacing of 20 gives 172.
    Panel2->setFixedHeight(std::max(140, 8 * Memo1->fontMetrics().lineSpacing() + 12));
    Panel2->hide();

    lbAngle = NamedLabel("lbAngle", "No file opened.", Panel3);
    lbAngle->setMinimumHeight(std::max(13, lbAngle->fontMetrics().height()));
    lbAngle->setContentsMargins(4, 2, 4, 2);
    // A long progress text must not widen the window.
    lbAngle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The picture keeps its place; the plot and the ensemble's table are tabs beside it.
    PictureTabs = new QTabWidget(Panel3);
    PictureTabs->setObjectName("PictureTabs");
    PictureTabs->setDocumentMode(true);
    Image1 = new PictureView(PictureTabs);
    Image1->setObjectName("Image1");
    Image1->HintText = "Open a file (File > Open...) or drop one here.";
    Image1->setMinimumSize(400, 400);
    // With this policy a right click is reported by a signal instead of opening a menu; BuildMenus
    // connects that signal to the popup menu.
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The scale label belongs to no layout, so nothing else moves it when the view changes size.
    Image1->OnResized = [this] {
        PlaceScaleLabel();
        RenderPicture();
    };
    Image1->OnDragged = [this](QPoint moved) { DragPicture(moved); };
    Image1->OnWheel = [this](double steps) { ZoomPicture(steps); };
    Image1->OnDoubleClicked = [this] { SetPictureZoom(1.0); };
    Image1->setToolTip(
        "Drag to turn the molecule (the Alpha and Beta sliders follow); the wheel "
        "zooms, a double click shows the whole frame again");

    // The label is a child of the view and lies over the picture. Outside any layout it keeps the
    // size it is given, so adjustSize is needed again whenever its text changes.
    lbQuadrate = NamedLabel("lbQuadrate", " ", Image1);
    lbQuadrate->setAttribute(Qt::WA_TranslucentBackground);
    lbQuadrate->adjustSize();

    auto* layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(lbAngle);
    Plot = new ConvergencePlot(PictureTabs);
    Ensemble = new EnsembleView(decimalSeparator_, PictureTabs);
    PictureTabs->addTab(Image1, "Picture");
    PictureTabs->addTab(Plot, "Convergence");
    PictureTabs->addTab(Ensemble, "Ensemble");
    layout->addWidget(PictureTabs, 1);
}

// Must run after BuildRightPanel, since it connects to Image1. The Edit menu and the picture's
// popup have separate copy actions that lead to the same handler.
void TForm1::BuildMenus() {
    menuBar()->setObjectName("MainMenu1");
    QMenu* file = menuBar()->addMenu("&File");
    Open1 = file->addAction("Open...");
    Exit1 = file->addAction("Exit");
    QMenu* edit = menuBar()->addMenu("Edit");
    CopyPicture1 = edit->addAction("Copy picture");
    QMenu* help = menuBar()->addMenu("&Help");
    About1 = help->addAction("About...");
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Copy1 = PopupMenu1->addAction("Copy");

    connect(Open1, &QAction::triggered, this, &TForm1::OpenClick);
    // Exit goes through close and so through closeEvent, where the settings are saved and a
    // running scan is told to stop.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(CopyPicture1, &QAction::triggered, this, &TForm1::CopyClick);
    connect(Copy1, &QAction::triggered, this, &TForm1::CopyClick);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    // The signal gives the point in the view's coordinates, while popup expects a screen position.
    // Unlike exec, popup returns at once.
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });
    BuildDesktopMenus();
}

// Listens to actionTriggered rather than valueChanged, so a slider moved by setValue from code
// starts no scan. Qt emits this signal before the value is updated: a handler must read
// sliderPosition(), as value() still gives the old place.
void TForm1::ConnectSlider(QSlider* slider, void (TForm1::*handler)()) {
    // One scan per notification of a user action: every key or page step and click on the track
    // (also at an end, where the position stays), every step of a drag, and its end.
    connect(slider, &QAbstractSlider::actionTriggered, this,
            [this, handler](int) { (this->*handler)(); });
    // The release at the end of a drag is no slider action, so it needs a connection of its own.
    // When it arrives, value() and sliderPosition() agree.
    connect(slider, &QAbstractSlider::sliderReleased, this,
            [this, handler] { (this->*handler)(); });
}

void TForm1::About1Click() {
    AboutBox->exec();
}

// Settings are saved before the scan is touched, whether or not one is running. Closing does not
// wait for the scan: the flags are set, the deferred work is dropped, and the event goes on to the
// base class.
void TForm1::closeEvent(QCloseEvent* event) {
    if (RemembersSettings) SaveSettings();
    if (scanRunning_) {
        // Close at once: the scan leaves at its next yield and nothing waiting for it runs.
        State.StopRequested = true;
        closing_ = true;
        deferred_.clear();
    }
    QMainWindow::closeEvent(event);
}

}  // namespace kestrane
