#pragma once
// An ensemble's results: one row per structure (structure, energy, sigma, standard error,
// Boltzmann weight) and the ensemble's summary under them; copied as tab-separated text and saved
// as CSV.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kestrane {

struct EnsembleRow {
    int Frame = 0;                        // from 1
    QString Title;                        // may be empty
    std::optional<double> EnergyHartree;  // none: the file gives none
    double Sigma = 0.0;
    double StandardError = 0.0;  // NaN: the averaging gives none (the Alpha/Beta grid)
    std::optional<double> Weight;
    QString Failure;  // not empty: this structure could not be measured, and why
};

// The table as lines of cells: a header, then one line per row; numbers with '.' or the given
// separator, missing values empty.
std::vector<QStringList> EnsembleCells(const std::vector<EnsembleRow>& rows, char decimal);
// Tab-separated lines, for the clipboard.
QString EnsembleTabText(const std::vector<EnsembleRow>& rows, char decimal);
// RFC 4180 CSV with '.' decimals: cells with a comma, quote or line break are quoted.
QString EnsembleCsv(const std::vector<EnsembleRow>& rows);

class EnsembleView : public QWidget {
    Q_OBJECT
  public:
    explicit EnsembleView(char decimalSeparator, QWidget* parent = nullptr);

    std::function<QString()> ChooseCsvFile;  // empty: cancelled
    std::function<void(const QString&)> ShowError;
    // A row chosen: the structure's number from 1.
    std::function<void(int frame)> OnStructureChosen;

    // summary: the ensemble's summary lines (EnsembleReportLines), one a line.
    void SetRows(std::vector<EnsembleRow> rows, const QString& summary);
    void Clear();
    const std::vector<EnsembleRow>& Rows() const { return rows_; }

    void CopyClick();
    void SaveCsvClick();

    QTableWidget* Table;
    QLabel* Summary;
    QPushButton *CopyButton, *SaveButton;

  private:
    std::vector<EnsembleRow> rows_;
    char decimal_;
};

}  // namespace kestrane
