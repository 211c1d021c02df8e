#pragma once
// A price box that shows its value in the amount format and keeps the value: a box left as
// shown stores the value itself at full precision, not its rounded text (nor the empty text
// of a decimals setting the format does not know).
#include <QString>
#include <optional>

class QLineEdit;

class KeptPrice {
public:
    void show(QLineEdit* box, double value);
    // The value kept for the box's text as it stands, for a box that does not show it.
    void hold(const QLineEdit* box, double value);
    // The box's number: the kept value while it shows what was put in, else the number typed under
    // the entry rule of a price (a leading number, empty for 0, none below 0 or
    // above 99999999.99); none after telling a refusal.
    std::optional<double> value(QLineEdit* box, const QString& caption) const;

private:
    QString text_;
    double value_ = 0;
};
