#pragma once
// An integer spin edit that keeps whatever the user typed until it is read: reading always yields a
// value within the range, and the text is clamped on leaving the field only when it is a number.

#include <QAbstractSpinBox>

namespace kestrane {

class IntSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
  public:
    IntSpinEdit(int minimum, int maximum, int step, int value, char decimalSeparator,
                QWidget* parent = nullptr);

    // The text as a whole number within the range; a text that is no number reads as the minimum.
    int Value() const;
    void SetText(const QString& text);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

  protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int Clamped(long long value) const;

    int minimum_, maximum_, step_;
    char decimalSeparator_;
};

}  // namespace kestrane
