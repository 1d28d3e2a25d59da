/*
 * Shows the results for several structures as a table and exports the same table as text. One
 * function turns the rows into cell strings, header line first, and the widget, the clipboard text
 * and the CSV file are all built from its result. The view keeps the rows it was last given;
 * exports format those rows again rather than reading the widget, and a selection is mapped back
 * to them by index. Replacing the rows refills the table, the summary and the state of the buttons
 * together.
 */
#include "EnsembleView.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "model/Units.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

// A value that is not finite becomes an empty cell instead of the words FormatFixed would give.
QString Number(double value, int decimals, char decimal) {
    if (!std::isfinite(value)) return {};
    return QString::fromStdString(FormatFixed(value, decimals, decimal));
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: the cell 5" tube becomes "5"" tube".
QString CsvCell(const QString& cell) {
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n') &&
        !cell.contains(u'\r'))
        return cell;
    QString quoted = cell;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// These are positions in the header list of EnsembleCells and must change with it.
constexpr int TitleColumn = 1, NoteColumn = 7;

QString ShownTitle(const EnsembleRow& row) {
    // A comment line that is a bare number is the energy, already in its own column.
    bool number = false;
    // Only the success flag matters here. A numeric title is kept when the row has no energy,
    // since the number would otherwise appear nowhere.
    row.Title.trimmed().toDouble(&number);
    return number && row.EnergyHartree ? QString() : row.Title;
}

}  // namespace

// The first line returned is the header, so the result is never empty and callers may use front()
// even without rows.
std::vector<QStringList> EnsembleCells(const std::vector<EnsembleRow>& rows, char decimal) {
    std::vector<QStringList> cells;
    cells.push_back({"Structure", "Title", "Energy (hartree)", "Relative energy (kcal/mol)",
                     QString::fromUtf8("Sigma (\u00c5\u00b2)"), "Standard error",
                     "Boltzmann weight", "Note"});
    // The lowest finite energy of the rows, failed ones included, is the zero of the relative
    // column. With energies -1.50 and -1.25 the first row shows 0.00 and the second 0.25 times
    // KcalPerMolPerHartree. Without a finite energy the column stays blank.
    std::optional<double> lowest;
    for (const EnsembleRow& row : rows)
        if (row.EnergyHartree && std::isfinite(*row.EnergyHartree) &&
            (!lowest || *row.EnergyHartree < *lowest))
            lowest = row.EnergyHartree;
    for (const EnsembleRow& row : rows) {
        // A failed row keeps its energy and title but shows no sigma or standard error, and its
        // failure text fills the note.
        const bool failed = !row.Failure.isEmpty();
        cells.push_back(
            {QString::number(row.Frame), ShownTitle(row),
             row.EnergyHartree ? Number(*row.EnergyHartree, 6, decimal) : QString(),
             row.EnergyHartree && lowest
                 ? Number((*row.EnergyHartree - *lowest) * KcalPerMolPerHartree, 2, decimal)
                 : QString(),
             failed ? QString() : Number(row.Sigma, 3, decimal),
             failed ? QString() : Number(row.StandardError, 3, decimal),
             row.Weight ? Number(*row.Weight, 4, decimal) : QString(), row.Failure});
    }
    return cells;
}

QString EnsembleTabText(const std::vector<EnsembleRow>& rows, char decimal) {
    QString text;
    for (QStringList line : EnsembleCells(rows, decimal)) {
        // A tab or line break inside a title would break the table's shape.
        for (QString& cell : line) cell.replace(u'\t', u' ').replace(u'\n', u' ');
        text += line.join(u'\t') + u'\n';
    }
    return text;
}

QString EnsembleCsv(const std::vector<EnsembleRow>& rows) {
    QString text;
    // The point is used whatever the user's separator is, so the figures contain no comma and need
    // no quoting.
    for (const QStringList& line : EnsembleCells(rows, '.')) {
        QStringList quoted;
        for (const QString& cell : line) quoted << CsvCell(cell);
        text += quoted.join(u',') + "\r\n";
    }
    return text;
}

EnsembleView::EnsembleView(char decimalSeparator, QWidget* parent)
    : QWidget(parent), decimal_(decimalSeparator) {
    setObjectName("EnsembleView");
    Table = new QTableWidget(this);
    Table->setObjectName("EnsembleTable");
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setWordWrap(false);
    Table->setTextElideMode(Qt::ElideRight);
    Summary = new QLabel(this);
    Summary->setObjectName("EnsembleSummary");
    Summary->setWordWrap(true);
    Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CopyButton = new QPushButton("Copy table", this);
    CopyButton->setObjectName("EnsembleCopy");
    SaveButton = new QPushButton("Save as CSV...", this);
    SaveButton->setObjectName("EnsembleSaveCsv");
    connect(CopyButton, &QPushButton::clicked, this, &EnsembleView::CopyClick);
    connect(SaveButton, &QPushButton::clicked, this, &EnsembleView::SaveCsvClick);
    connect(Table, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> chosen = Table->selectedItems();
        if (chosen.isEmpty() || !OnStructureChosen) return;
        // Table rows follow the order of rows_, because SetRows fills them in sequence and sorting
        // is not switched on. The callback receives the row's Frame, not its position.
        const auto row = static_cast<std::size_t>(chosen.first()->row());
        if (row < rows_.size()) OnStructureChosen(rows_[row].Frame);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CopyButton);
    buttons->addWidget(SaveButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Table, 1);
    layout->addWidget(Summary);
    layout->addLayout(buttons);

    ChooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(this, "Save the table", QString(), "CSV file (*.csv)");
    };
    // Runs after the widgets exist, since SetRows writes to the table, the label and both buttons.
    Clear();
}

void EnsembleView::Clear() {
    SetRows({}, "Open a file of several structures and choose \"Calculate ensemble\".");
}

void EnsembleView::SetRows(std::vector<EnsembleRow> rows, const QString& summary) {
    rows_ = std::move(rows);
    const std::vector<QStringList> cells = EnsembleCells(rows_, decimal_);
    // Keeps the refill from reporting a selection change, which would call OnStructureChosen
    // although the user chose nothing. It holds until the function returns.
    const QSignalBlocker quiet(Table);
    // This removes the header labels as well as the cells, so both are set again below.
    Table->clear();
    Table->setColumnCount(cells.front().size());
    Table->setHorizontalHeaderLabels(cells.front());
    Table->setRowCount(static_cast<int>(cells.size()) - 1);
    for (std::size_t r = 1; r < cells.size(); ++r)
        for (qsizetype c = 0; c < cells[r].size(); ++c) {
            auto* item = new QTableWidgetItem(cells[r][c]);
            if (c != TitleColumn && c != NoteColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == TitleColumn || c == NoteColumn) item->setToolTip(cells[r][c]);
            Table->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
        }
    // Every figure's column as wide as its header and cells; a long title is cut (its tooltip
    // holds it whole) so that the figures after it stay in view.
    Table->resizeColumnsToContents();
    // The limit is the width of 24 capital Ms in the table's font. It only narrows the column;
    // shorter titles keep their fitted width.
    const int titleWidth = Table->fontMetrics().horizontalAdvance(QString(24, u'M'));
    if (Table->columnWidth(TitleColumn) > titleWidth)
        Table->setColumnWidth(TitleColumn, titleWidth);
    Summary->setText(summary);
    CopyButton->setEnabled(!rows_.empty());
    SaveButton->setEnabled(!rows_.empty());
}

void EnsembleView::CopyClick() {
    QGuiApplication::clipboard()->setText(EnsembleTabText(rows_, decimal_));
}

void EnsembleView::SaveCsvClick() {
    const QString path = ChooseCsvFile();
    if (path.isEmpty()) return;
    QFile file(path);
    const QByteArray bytes = EnsembleCsv(rows_).toUtf8();
    // The write is tried only if the file opened, and a count short of the full size is reported
    // as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        if (ShowError)
            ShowError("Cannot save the table to '" + path + "': " + file.errorString() + ".");
    }
}

}  // namespace kestrane
