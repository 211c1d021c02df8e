#pragma once
// The boxes of a print layout's widths, as the back office's and the front desk's layout
// dialogs show them: one labelled box a stored column, the shown ones placed one after
// another, every shown box read before anything is stored. Each dialog keeps its fields,
// places, ranges and table. Included by those dialogs (their headers) only.
#include "common/NumberField.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One width of the layout: its stored column, its box and the box's label.
struct WidthField {
    const char* column;
    QLineEdit* box;
    QLabel* label;
};

// The layout row's value of `column` as a box shows it; empty without the row or the value.
inline QString WidthCell(const db::Rows& r, const char* column) {
    if (r.empty()) return {};
    const int i = r.columnIndex(QString::fromUtf8(column));
    if (i < 0) return {};
    return ValueText(r.rows[0][std::size_t(i)]);
}

// The box of `column`; none when the layout has no such field.
template <class Field>
QLineEdit* WidthBox(const std::vector<Field>& fields, const QString& column) {
    for (const Field& f : fields)
        if (column == QString::fromUtf8(f.column)) return f.box;
    return nullptr;
}

// Each field shown or hidden as `shown` says; the shown ones placed in turn at (x, y),
// twips, which `next` moves on between two of them. The box stands boxLeft after its label.
template <class Field, class Shown>
void PlaceWidthFields(std::vector<Field>& fields, Shown shown, const std::function<void()>& next, const int& x,
                      const int& y, int boxLeft) {
    bool first = true;
    for (Field& f : fields) {
        const bool on = shown(f);
        f.box->setVisible(on);
        f.label->setVisible(on);
        if (!on) continue;
        if (!first) next();
        first = false;
        f.label->move(ui::TwipsToPixelsX(x), ui::TwipsToPixelsY(y + 50));
        f.box->move(ui::TwipsToPixelsX(x + boxLeft), ui::TwipsToPixelsY(y));
    }
}

// Every shown box's number (a width reads the number it begins with, an empty box is 0),
// hidden ones 0; none once a refusal was told.
template <class Field>
std::optional<std::vector<double>> TypedWidths(const std::vector<Field>& fields) {
    std::vector<double> typed(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].box->isHidden()) continue;
        const std::optional<double> v =
            NumberFieldValue(fields[i].box, fields[i].label, {.leading = true, .required = false});
        if (!v) return std::nullopt;
        typed[i] = *v;
    }
    return typed;
}

// The layout row `rowId` of `table` updated: every shown field's column by `stored` (of the
// field and its typed number), then 打印机; hidden fields keep their stored values.
template <class Field, class Stored>
void StoreWidths(db::Connection& c, const QString& table, const QVariant& rowId, const std::vector<Field>& fields,
                 const std::vector<double>& typed, Stored stored, const QString& printer) {
    QStringList sets;
    db::Params values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].box->isHidden()) continue;
        sets << QStringLiteral("\"%1\"=?").arg(QString::fromUtf8(fields[i].column));
        values.push_back(stored(fields[i], typed[i]));
    }
    sets << QStringLiteral("打印机=?");
    values.push_back(printer);
    values.push_back(rowId);
    c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(',')), values);
}
