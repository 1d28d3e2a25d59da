#include "MainForm.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>

#include "BackgroundRun.h"
#include "ConvergencePlot.h"
#include "EnsembleView.h"
#include "FileFilters.h"
#include "IntSpinEdit.h"
#include "MacromoleculeDialog.h"
#include "PictureView.h"
#include "WindowOptions.h"
#include "WindowScanHost.h"
#include "about.h"
#include "engine/CollisionGeometry.h"
#include "engine/MoleculePicture.h"
#include "engine/OrientationScan.h"
#include "engine/OrientationSets.h"
#include "engine/ProjectionGrid.h"
#include "engine/ScanTexts.h"
#include "readers/FormatTable.h"
#include "model/ElementMasses.h"
#include "readers/LoadGeometry.h"
#include "run/Composition.h"
#include "run/OptionTable.h"
#include "text/TextConversions.h"
#include "transport/Mobility.h"
#include "xyzStyle.h"

namespace kestrane {

char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 128) return static_cast<char>(point[0].unicode());
    return '.';
}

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
    auto* cell = new QWidget(slider->parentWidget());
    slider->setParent(cell);
    low->setParent(cell);
    high->setParent(cell);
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
    slider->setRange(0, maximum);
    slider->setValue(position);
    slider->setSingleStep(1);
    slider->setPageStep(page);
    slider->setTickInterval(page);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setToolTip(hint);
    return slider;
}

// Moves the turned discs so that the centre of their box lies at the picture's centre.
void CentreOnDiscs(std::vector<double>& x, std::vector<double>& y, std::span<const double> radius) {
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (std::size_t i = 0; i < x.size() && i < y.size() && i < radius.size(); ++i) {
        const double r = std::fabs(radius[i]);
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(r)) continue;
        left = std::min(left, x[i] - r);
        right = std::max(right, x[i] + r);
        bottom = std::min(bottom, y[i] - r);
        top = std::max(top, y[i] + r);
    }
    if (!(left <= right)) return;
    const double centreX = (left + right) / 2, centreY = (bottom + top) / 2;
    for (double& value : x) value -= centreX;
    for (double& value : y) value -= centreY;
}

}  // namespace

LeftPanelScroll::LeftPanelScroll(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int LeftPanelScroll::FittingWidth() const {
    const int groups = widget() ? widget()->minimumSizeHint().width() : 0;
    // Room for the scroll bar is kept, so that its appearing squeezes no group.
    return groups + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

QSize LeftPanelScroll::sizeHint() const {
    const int height = widget() ? widget()->sizeHint().height() : 0;
    return {FittingWidth(), height + 2 * frameWidth()};
}

QSize LeftPanelScroll::minimumSizeHint() const {
    return {FittingWidth(), 120};
}

bool LeftPanelScroll::eventFilter(QObject* watched, QEvent* event) {
    // A group shown or hidden changes the width the groups need.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

namespace {

// Colours are laid out 0x00BBGGRR.
QColor ToQColor(Color color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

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

    AboutBox = new TAboutBox(this);
    Form2 = new TForm2(this);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    // The format table's list begins with the original rows.
    OpenDialog1->setNameFilters(QtNameFilters(QString::fromStdString(FileFilterList())));
    OpenDialog1->setDefaultSuffix("xyz");
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
#ifdef Q_OS_WIN
    OpenDialog1->setDirectory(QStringLiteral("C:\\"));
#else
    OpenDialog1->setDirectory(QDir::homePath());
#endif

    ChooseFile = [this]() -> QString {
        if (OpenDialog1->exec() != QDialog::Accepted) return {};
        const QStringList files = OpenDialog1->selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    };
    RunXyzDialog = [this] { Form2->exec(); };
    ShowError = [this](const QString& text) { QMessageBox::critical(this, "Kestrane", text); };
    auto* macromolecules = new MacromoleculeDialog(this);
    AskMacromoleculeOptions = [this, macromolecules](MacromoleculeFilter& filter,
                                                     const std::vector<std::string>& chains) {
        filter = macromoleculeFilter_;  // the last choice is offered again, but not its chains
        if (!macromolecules->Ask(filter, chains)) return false;
        macromoleculeFilter_ = filter;
        // Another file's chain names would fail this one, opened without the dialog.
        macromoleculeFilter_.Chains.clear();
        return true;
    };
    ChooseRadiusFile = [this] {
        return QFileDialog::getOpenFileName(this, "Radius file", OpenDialog1->directory().path(),
                                            "Radius file (*.txt *.dat *.rad);;Any file (*)");
    };
    ChooseSaveFile = [this](const QString& title, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, OpenDialog1->directory().path(), filter);
    };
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
    ConnectSlider(TrackBar3, &TForm1::RadiusChange);
    ConnectSlider(TrackBar2, &TForm1::AngleChange);
    ConnectSlider(TrackBar1, &TForm1::AngleChange);

    // Cross section.
    GroupBox2 = new QGroupBox("Cross section", Panel1);
    GroupBox2->setObjectName("GroupBox2");
    // The ranges and initial values are those of the option table's rows.
    const OptionRow& angles = OptionNamed("angles");
    Label1 = NamedLabel("Label1", FieldLabelText(angles.Name), GroupBox2);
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
    btIonMassFromMolecule->setEnabled(false);
    connect(btIonMassFromMolecule, &QToolButton::clicked, this,
            &TForm1::IonMassFromMoleculeClick);
    Label8 = label("Label8", "gas-mass");
    edGasMass = field("edGasMass", "gas-mass");
    Label10 = label("Label10", "temperature");
    edTemperature = field("edTemperature", "temperature");
    Label11 = label("Label11", "pressure");
    edPressure = field("edPressure", "pressure");
    const OptionRow& charge = OptionNamed("charge");
    Label12 = label("Label12", charge.Name);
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
    row = 0;
    for (const auto& [label, field] : fields) {
        mobility->addWidget(label, row, 0);
        mobility->addWidget(field, row, 1);
        ++row;
    }
    mobility->addWidget(btIonMassFromMolecule, 0, 2);
    mobility->addWidget(Button4, row, 0, 1, 2, Qt::AlignLeft);
    mobility->setColumnStretch(1, 1);

    // The groups are at least 217 wide, and wider where their texts need it: a fixed minimum
    // would let the window squeeze them until the labels are cut.
    auto* layout = new QVBoxLayout(groups);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    layout->addStrut(217);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    BuildAveragingGroup();
    layout->addWidget(AveragingGroup);
    layout->addWidget(GroupBox3);
    BuildEnsembleGroup();
    layout->addWidget(EnsembleGroup);
    layout->addStretch();
    LeftScroll->setWidget(groups);
    auto* outer = new QVBoxLayout(Panel1);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(LeftScroll);
    Panel1->hide();
}

void TForm1::BuildRightPanel() {
    Panel3 = new QFrame(this);
    Panel3->setObjectName("Panel3");
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setLineWidth(1);
    Panel3->setContentsMargins(1, 1, 1, 1);
    QPalette white = Panel3->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel3->setPalette(white);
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
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    Image1->OnResized = [this] {
        PlaceScaleLabel();
        RenderPicture();
    };
    Image1->OnDragged = [this](QPoint moved) { DragPicture(moved); };
    Image1->OnWheel = [this](double steps) { ZoomPicture(steps); };
    Image1->OnDoubleClicked = [this] { SetPictureZoom(1.0); };
    Image1->setToolTip("Drag to turn the molecule (the Alpha and Beta sliders follow); the wheel "
                       "zooms, a double click shows the whole frame again");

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
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(CopyPicture1, &QAction::triggered, this, &TForm1::CopyClick);
    connect(Copy1, &QAction::triggered, this, &TForm1::CopyClick);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });
    BuildDesktopMenus();
}

void TForm1::ConnectSlider(QSlider* slider, void (TForm1::*handler)()) {
    // One scan per notification of a user action: every key or page step and click on the track
    // (also at an end, where the position stays), every step of a drag, and its end.
    connect(slider, &QAbstractSlider::actionTriggered, this,
            [this, handler](int) { (this->*handler)(); });
    connect(slider, &QAbstractSlider::sliderReleased, this,
            [this, handler] { (this->*handler)(); });
}

void TForm1::PrepareWindowAtoms(MoleculeState& state, int count) const {
    // The count first: a radius that does not convert leaves it stored, as PrepareAtoms does.
    state.OrientationCount = count;
    const double gasRadius =
        CheckedReal(OptionNamed("gas-radius"), FieldValue(edAtomRadius->text()), decimalSeparator_);
    PrepareAtoms(state, count, gasRadius);
}

bool TForm1::RunCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        ShowError(QString::fromStdString(WithFullStop(error.what())));
        return false;
    }
}

bool TForm1::DeferWhileScanning(Deferred command) {
    if (!scanRunning_) return false;
    State.StopRequested = true;
    if (std::find(deferred_.begin(), deferred_.end(), command) == deferred_.end())
        deferred_.push_back(command);
    return true;
}

void TForm1::RunDeferredCommands() {
    while (!deferred_.empty() && !closing_ && !scanRunning_) {
        const Deferred command = deferred_.front();
        deferred_.pop_front();
        if (command == Deferred::Open)
            OpenClick();
        else if (command == Deferred::Calc)
            CalcClick();
        else
            EnsembleClick();
    }
}

void TForm1::AddGridFitLines() {
    // The figure stands, as the original gives it, but a grid coarser than the atoms or a
    // coordinate too far out for the frame makes it mislead: say so once per result.
    const ProjectionGrid grid{State.FrameWidth, State.GridStep, State.CellArea};
    const FramePlacement placement{State.FrameCentreX, State.FrameCentreY, State.FrameCentreZ,
                                   State.FrameWidth};
    const auto count = static_cast<std::size_t>(std::max(State.AtomCount, 0));
    const auto first = [count](const std::vector<double>& values) {
        return std::span<const double>(values.data(), std::min(count, values.size()));
    };
    const GridFit fit = FitOfGrid(grid, placement, first(State.X), first(State.Y), first(State.Z),
                                  first(State.CollisionRadius));
    // The command line's words, as a sentence of the results log.
    for (std::string warning : GridFitWarnings(fit, "the averaging over the sphere")) {
        if (!warning.empty() && warning[0] >= 'a' && warning[0] <= 'z') warning[0] -= 'a' - 'A';
        Memo1->appendPlainText(QString::fromStdString(WithFullStop(warning)));
    }
}

void TForm1::RunScan(bool addSummary) {
    ScanSettings settings;
    settings.AddSummary = addSummary;
    settings.LogPath = QFile::encodeName(OrientationLogPath).toStdString();
    settings.DecimalSeparator = decimalSeparator_;
    WindowScanHost host(*this);
    {
        const RaisedFlag running(scanRunning_);
        ScanOrientations(State, host, settings);
    }
    // The summary names the requested count; a stopped scan measured fewer.
    const int angleSteps = AngleStepsFor(State.OrientationCount);
    if (addSummary && State.CompletedOrientations < angleSteps * angleSteps)
        Memo1->appendPlainText(QStringLiteral("Stopped after %1 of %2 orientations.")
                                   .arg(State.CompletedOrientations)
                                   .arg(angleSteps * angleSteps));
    if (addSummary) AddGridFitLines();
    RunDeferredCommands();
}

void TForm1::FailFile(const QString& path, const std::string& message) {
    throw std::runtime_error(path.toStdString() + ": " + message);
}

QString IgnoredFilesLine(const QStringList& ignored) {
    if (ignored.isEmpty()) return {};
    QStringList quoted;
    for (const QString& path : ignored) quoted << "'" + path + "'";
    const QString last = quoted.takeLast();
    const QString list = quoted.isEmpty() ? last : quoted.join(", ") + " and " + last;
    return "Only one file can be opened; ignoring " + list + ".";
}

namespace {

// Whether an XYZ file of the standard layout holds a second frame. A file of one frame, or one
// that fails before its second, is left to the one-molecule reader and its messages; so is a pipe,
// which gives its data to one reading only.
bool HoldsSeveralFrames(const std::string& name, std::optional<XyzVariant> layout,
                        std::uint64_t sizeLimit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) return false;
    StructureOptions options;
    options.Variant = layout;
    options.SizeLimit = sizeLimit;
    std::unique_ptr<StructureStream> stream;
    try {
        stream = OpenStructures(name, options);
        const std::optional<Structure> first = stream->Next();
        if (!first || !first->Failure.empty()) return false;
    } catch (const std::exception&) {
        return false;
    }
    // A second frame, good or not: the frames' reader says what is wrong with it, where, and keeps
    // the good frames before it.
    try {
        return stream->Next().has_value();
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace

void TForm1::LoadGeometry(const QString& path, OpenedFrom from) {
    const std::string name = QFile::encodeName(path).toStdString();
    const FormatEntry* const format = FormatEntryOfPath(name);
    // A format whose atoms can be filtered asks for its filters, and reads all its models at once.
    if (format && format->Filters) {
        LoadFirstStructure(path, from);
        return;
    }
    setWindowTitle("Kestrane - " + path);
    if (!format) FailFile(path, NoReaderMessage(name));
    std::optional<XyzVariant> layout;  // none: recognised from the file's text
    if (from == OpenedFrom::Dialog) {
        if (format->Layouts) {
            // The layout the file's content fits is offered first; the user's click decides.
            Form2->Preselect(TForm2::FittingLayouts(name, FileSizeLimit));
            RunXyzDialog();
        }
        layout = Form2->Variant();
    }
    if (format->Layouts && HoldsSeveralFrames(name, layout, FileSizeLimit)) {
        LoadFirstStructure(path, from, layout);
        return;
    }
    const LoadResult result = LoadGeometryFile(
        State, name, layout,
        [this](const std::string& line) { Memo1->appendPlainText(QString::fromStdString(line)); },
        FileSizeLimit);
    if (result.Outcome == LoadOutcome::Read && State.AtomCount == 0) {
        Memo1->appendPlainText("No atoms were found in this file.");
        if (from == OpenedFrom::CommandLine) FailFile(path, "no atoms were found in this file");
    }
    if (result.Outcome == LoadOutcome::Unreadable) {
        Memo1->appendPlainText("This file could not be read; the molecule held is kept.");
        if (from == OpenedFrom::CommandLine) FailFile(path, result.Failure);
    }
    if (result.Outcome == LoadOutcome::Read && State.AtomCount > 0)
        Memo1->appendPlainText(QString::fromStdString(CompositionLine(CompositionOf(State))));
    if (!State.UnknownAtoms.empty() && result.Outcome == LoadOutcome::Read)
        Memo1->appendPlainText(QString::fromStdString(UnknownAtomsLine(State.UnknownAtoms)));
    if (result.Outcome == LoadOutcome::Read && State.AtomCount > 0) {
        AddRecentFile(path);
        StructureOptions options;
        options.Variant = layout;
        options.AllGaussianTables = ReadAllGaussian1->isChecked();
        options.SizeLimit = FileSizeLimit;
        options.Energy = ChosenEnergyUnit();
        ReadStructures(path, options);
    }
}

bool TForm1::OpenSteps(const QString& path, OpenedFrom from) {
    // Whatever the load did, the button follows the molecule held.
    struct FollowMolecule {
        TForm1& Form;
        ~FollowMolecule() { Form.btIonMassFromMolecule->setEnabled(Form.State.AtomCount > 0); }
    } follow{*this};
    return RunCommand([&] {
        if (!path.isEmpty()) LoadGeometry(path, from);
        PrepareWindowAtoms(State, 1);
        // The panels take their room before the first painting, which takes the view's size.
        Panel1->show();
        Panel2->show();
        centralWidget()->layout()->activate();
        Panel3->layout()->activate();
        RunScan(false);
    });
}

void TForm1::OpenClick() {
    if (DeferWhileScanning(Deferred::Open)) return;
    OpenSteps(ChooseFile(), OpenedFrom::Dialog);
}

bool TForm1::OpenFileGuessingLayout(const QString& path) {
    return OpenSteps(path, OpenedFrom::CommandLine);
}

bool TForm1::OpenCommandLineFiles(const QStringList& files) {
    if (files.isEmpty()) return false;
    const bool opened = OpenFileGuessingLayout(files.first());
    if (files.size() > 1) {
        Memo1->appendPlainText(IgnoredFilesLine(files.mid(1)));
        // Seen even when the first file failed and the log has not been shown yet.
        Panel2->show();
    }
    return opened;
}

void TForm1::CalcClick() {
    if (DeferWhileScanning(Deferred::Calc)) return;
    RunCommand([this] {
        if (ScatteringChosen() || SphereChosen()) {
            RunMeasure();
            return;
        }
        const int count = seNumAngles->Value();
        const RadiusSet radii = ChosenRadiusSet();
        PrepareWindowAtoms(State, count);
        ApplyRadiusSet(radii);
        sphereResult_.reset();
        scatteringResult_.reset();
        Plot->Clear();
        struct Plotting {
            bool& Flag;
            ~Plotting() { Flag = false; }
        } plotting{plotting_};
        plotting_ = true;
        RunScan(true);
        Plot->Flush();
    });
}

// A slider moved during a scan starts nothing: the running scan reads the sliders afresh for
// every orientation and so already follows it.
void TForm1::RadiusChange() {
    if (scanRunning_) return;
    RunCommand([this] {
        State.OrientationCount = 1;
        RunScan(false);
    });
}

void TForm1::AngleChange() {
    if (scanRunning_) return;
    RunCommand([this] {
        State.OrientationCount = 1;
        RunScan(true);
    });
}

void TForm1::Stop1Click() {
    State.StopRequested = true;
}

void TForm1::IonMassFromMoleculeClick() {
    if (State.AtomCount == 0) return;
    double mass = 0.0;
    for (const int atomicNumber : State.AtomicNumber) mass += StandardAtomicMass(atomicNumber);
    edIonMass->setText(QString::fromStdString(FormatFixed(mass, 3, decimalSeparator_)));
}

void TForm1::Button4Click() {
    RunCommand([this] {
        // The fields by their rows, in the order the classic command reads them.
        const MobilityInputs inputs =
            WindowMobilityInputs(edIonMass->text(), edGasMass->text(), edTemperature->text(),
                                 edPressure->text(), seCharge->value(), decimalSeparator_);
        const MobilityResult result = ComputeMobility(State.MeanSigma, inputs);
        for (const std::string& line : MobilityLines(result, inputs, decimalSeparator_))
            Memo1->appendPlainText(QString::fromStdString(line));
    });
}

void TForm1::CopyClick() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (Image1->Picture().isNull())
        clipboard->clear();
    else
        clipboard->setImage(Image1->Picture());
}

void TForm1::About1Click() {
    AboutBox->exec();
}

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

int TForm1::PictureSide() const {
    return std::min(Image1->width(), Image1->height());
}

void TForm1::PlaceScaleLabel() {
    lbQuadrate->move(5, Image1->height() - lbQuadrate->height() - 3);
}

void TForm1::RecordOrientation(double area, double meanSigma) {
    if (!plotting_) return;
    Plot->AppendArea(area);
    Plot->AddEstimate(static_cast<double>(Plot->AreaCount()), meanSigma,
                      std::numeric_limits<double>::quiet_NaN());
}

void TForm1::PaintMolecule(const TurnedMolecule& molecule) {
    // Refilled in place: a scan paints every orientation.
    PaintedMolecule& painted = painted_ ? *painted_ : painted_.emplace();
    painted.X.assign(molecule.RotatedX.begin(), molecule.RotatedX.end());
    painted.Y.assign(molecule.RotatedY.begin(), molecule.RotatedY.end());
    painted.Centred = CentredPicture();
    if (painted.Centred) CentreOnDiscs(painted.X, painted.Y, molecule.CollisionRadius);
    painted.Z.assign(molecule.RotatedZ.begin(), molecule.RotatedZ.end());
    painted.Radius.assign(molecule.CollisionRadius.begin(), molecule.CollisionRadius.end());
    painted.Colors.assign(molecule.AtomColor.begin(), molecule.AtomColor.end());
    painted.FrameWidth = molecule.FrameWidth;
    if (painted.Centred) {
        // The frame of the sphere averaging: the molecule fills the picture wherever it sits.
        const auto count = static_cast<std::size_t>(std::max(State.AtomCount, 0));
        const auto first = [count](const std::vector<double>& values) {
            return std::span<const double>(values.data(), std::min(count, values.size()));
        };
        painted.FrameWidth = CentredFrame(first(State.X), first(State.Y), first(State.Z),
                                          first(State.CollisionRadius))
                                 .FrameWidth;
        lbQuadrate->setText(
            QString::fromStdString(ScaleText(painted.FrameWidth, decimalSeparator_)));
        lbQuadrate->adjustSize();
        PlaceScaleLabel();
    }
    painted.RadiusPosition = TrackBar3->sliderPosition();
    RenderPicture();
}

// A bitmap of the view's current size, white, with the discs far to near. The projection frame
// is fitted to the view's shorter side (times the zoom) and centred, so a window wider than tall
// cuts nothing off. The bitmap has the screen's device pixels, so that the antialiased outlines
// stay crisp on a high-DPI screen; the discs' rectangles are those of the view's own pixels.
void TForm1::RenderPicture() {
    if (!painted_) return;
    const QSize size = Image1->size();
    if (size.isEmpty()) return;
    const qreal ratio = std::max<qreal>(1.0, Image1->devicePixelRatioF());
    Image1->SetPicture(DrawPicture(size, ratio));
    if (zoom_ != 1.0) {
        // The view's shorter side shows the frame's width divided by the zoom.
        lbQuadrate->setText(
            QString::fromStdString(ScaleText(painted_->FrameWidth / zoom_, decimalSeparator_)));
        lbQuadrate->adjustSize();
        PlaceScaleLabel();
    }
}

int TForm1::ZoomedSide(QSize size) const {
    const int side = std::min(size.width(), size.height());
    if (zoom_ == 1.0) return side;
    return std::max(1, static_cast<int>(std::lround(side * zoom_)));
}

QImage TForm1::DrawPicture(QSize size, qreal ratio) const {
    QImage picture(size * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    if (!painted_) return picture;
    const int side = ZoomedSide(size);
    const TurnedMolecule turned{painted_->X,      painted_->Y,      painted_->Z,
                                painted_->Radius, painted_->Colors, painted_->FrameWidth};
    const PictureValues values =
        ComputePictureValues(side, painted_->FrameWidth, painted_->RadiusPosition);
    QPainter painter(&picture);
    PaintDiscs(painter, size, side, DiscsFarToNear(turned, values));
    painter.end();
    return picture;
}

bool TForm1::SavePictureSvg(const QString& path) {
    if (!painted_) return false;
    const QSize size = Image1->size();
    const int side = ZoomedSide(size);
    const TurnedMolecule turned{painted_->X,      painted_->Y,      painted_->Z,
                                painted_->Radius, painted_->Colors, painted_->FrameWidth};
    QSvgGenerator drawing;
    drawing.setFileName(path);
    drawing.setSize(size);
    drawing.setViewBox(QRect(QPoint(0, 0), size));
    drawing.setTitle(windowTitle());
    QPainter painter;
    if (!painter.begin(&drawing)) return false;
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PaintDiscs(painter, size, side,
               DiscsFarToNear(turned, ComputePictureValues(side, painted_->FrameWidth,
                                                           painted_->RadiusPosition)));
    return painter.end();
}

void TForm1::PaintDiscs(QPainter& painter, QSize size, int side,
                        const std::vector<DiscRect>& discs) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
    for (const DiscRect& disc : discs) {
        painter.setBrush(ToQColor(disc.Fill));
        painter.drawEllipse(
            QRect(disc.Left, disc.Top, disc.Right - disc.Left, disc.Bottom - disc.Top));
    }
}

void TForm1::DragPicture(QPoint moved) {
    if (!painted_ || !Panel1->isVisible()) return;
    // Half a turn across the picture's side; what is left of a degree is kept for the next move.
    const int side = std::max(1, PictureSide());
    dragRest_ += QPointF(moved) * (180.0 / side);
    const int alpha = static_cast<int>(std::trunc(dragRest_.x()));
    const int beta = static_cast<int>(std::trunc(dragRest_.y()));
    if (alpha == 0 && beta == 0) return;
    dragRest_ -= QPointF(alpha, beta);
    // As a slider moved by the user: its position, then one scan of the sliders' orientation.
    const auto turn = [](QSlider* slider, int by) {
        if (by != 0) slider->setSliderPosition(((slider->sliderPosition() + by) % 360 + 360) % 360);
    };
    turn(TrackBar2, alpha);
    turn(TrackBar1, beta);
    AngleChange();
}

void TForm1::ZoomPicture(double steps) {
    if (!painted_) return;
    const double zoom = std::clamp(zoom_ * std::pow(1.15, steps), 0.25, 8.0);
    SetPictureZoom(std::abs(zoom - 1.0) < 0.03 ? 1.0 : zoom);
}

void TForm1::SetPictureZoom(double zoom) {
    if (zoom == zoom_) return;
    zoom_ = zoom;
    if (painted_ && zoom_ == 1.0) {
        lbQuadrate->setText(
            QString::fromStdString(ScaleText(painted_->FrameWidth, decimalSeparator_)));
        lbQuadrate->adjustSize();
        PlaceScaleLabel();
    }
    RenderPicture();
}

}  // namespace kestrane
