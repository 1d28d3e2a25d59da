#include "IntSpinEdit.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <string>

#include "text/TextConversions.h"

namespace kestrane {

IntSpinEdit::IntSpinEdit(int minimum, int maximum, int step, int value, char decimalSeparator,
                         QWidget* parent)
    : QAbstractSpinBox(parent),
      minimum_(minimum),
      maximum_(maximum),
      step_(step),
      decimalSeparator_(decimalSeparator) {
    // Keep a typed text that is no number as it stands when the field loses the focus.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    SetText(QString::number(value));
}

int IntSpinEdit::Clamped(long long value) const {
    return static_cast<int>(std::clamp<long long>(value, minimum_, maximum_));
}

int IntSpinEdit::Value() const {
    std::int32_t value = 0;
    if (!TryParseInteger(text().toStdString(), value)) return minimum_;
    return Clamped(value);
}

void IntSpinEdit::SetText(const QString& text) {
    lineEdit()->setText(text);
}

void IntSpinEdit::stepBy(int steps) {
    SetText(QString::number(Clamped(static_cast<long long>(Value()) + 1LL * steps * step_)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled IntSpinEdit::stepEnabled() const {
    // The arrows step from the value as read and clamp, so they are never disabled.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State IntSpinEdit::validate(QString& input, int&) const {
    for (QChar c : input) {
        // Only ASCII digits: other scripts' digits would be accepted here but never read.
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && c != u'+' && c != u'-' && c != QChar::fromLatin1(decimalSeparator_))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void IntSpinEdit::fixup(QString&) const {}

void IntSpinEdit::focusOutEvent(QFocusEvent* event) {
    std::int32_t value = 0;
    if (TryParseInteger(text().toStdString(), value)) SetText(QString::number(Clamped(value)));
    QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace kestrane
