#pragma once
// What the order completion query hands its printout (opened by class name):
// the grid's headings and cells of columns 1 to 12, its three totals and its period,
// as the query shows them.
#include <QString>
#include <QStringList>
#include <vector>

namespace purchasing {

struct OrderCompletionPrint {
    QStringList headings;               // columns 1 to 12
    std::vector<QStringList> rows;      // every order line, columns 1 to 12
    QString ordered, received, outstanding;  // status-bar panels 4, 6 and 8
    QString startDate, endDate;         // the date buttons' captions
};
inline OrderCompletionPrint CompletionPrint;

}  // namespace purchasing
