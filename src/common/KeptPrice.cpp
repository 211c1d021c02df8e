/*
 * Compares a price box's text with the text last shown or held to choose between the kept number
 * and parsing the entry.
 */
#include "common/KeptPrice.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/NumberField.h"

#include <QLineEdit>

namespace {
constexpr NumberRule kRule{.leading = true, .required = false, .kind = NumberKind::Price};
}  // namespace

void KeptPrice::show(QLineEdit* box, double value) {
    text_ = FormatAmount(value);
    value_ = value;
    box->setText(text_);
}

void KeptPrice::hold(const QLineEdit* box, double value) {
    text_ = box->text();
    value_ = value;
}

std::optional<double> KeptPrice::value(QLineEdit* box, const QString& caption) const {
    // Typing the shown text back also counts as unchanged, so 1.236 shown as 1.24 survives.
    if (box->text() == text_) return value_;
    return NumberFieldValue(box, caption, kRule);
}
