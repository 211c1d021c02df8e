#pragma once
// The two text rules of the query dialect: Val (the number a text begins with)
// and Format with digit masks. Queries and the program share them.
#include <QString>
#include <stdexcept>

// A value that does not fit its variable, or a text that is no number or time
// where one is required.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double JetVal(const QString& text);
QString JetFormat(double value, const QString& mask);
