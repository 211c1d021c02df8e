#pragma once
// The logging categories: one per layer and one per area, so a technician can turn on one part's lines
// (QT_LOGGING_RULES="moreva.frontdesk.debug=true"). Warnings and above are on by default and go to stderr.
// They carry the failures a window or service passes over without telling the person: what failed, where, why.
#include <QLoggingCategory>
#include <QString>

// layers
Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcPrint)
Q_DECLARE_LOGGING_CATEGORY(lcFtp)
Q_DECLARE_LOGGING_CATEGORY(lcSound)
Q_DECLARE_LOGGING_CATEGORY(lcCommon)
Q_DECLARE_LOGGING_CATEGORY(lcReports)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
// areas
Q_DECLARE_LOGGING_CATEGORY(lcSetup)
Q_DECLARE_LOGGING_CATEGORY(lcFrontdesk)
Q_DECLARE_LOGGING_CATEGORY(lcMembers)
Q_DECLARE_LOGGING_CATEGORY(lcReception)
Q_DECLARE_LOGGING_CATEGORY(lcCashbook)
Q_DECLARE_LOGGING_CATEGORY(lcGoods)
Q_DECLARE_LOGGING_CATEGORY(lcCustomers)
Q_DECLARE_LOGGING_CATEGORY(lcPurchasing)
Q_DECLARE_LOGGING_CATEGORY(lcRequisitions)
Q_DECLARE_LOGGING_CATEGORY(lcStock)
Q_DECLARE_LOGGING_CATEGORY(lcBranches)

// A failure met again at every tick of a timer: warned of when it first shows or its text changes, its
// repeats at debug level only, so a file missing for hours does not fill the log. For the GUI thread.
class RecurringFailure {
public:
    explicit RecurringFailure(const QLoggingCategory& (*category)()) : category_(category) {}
    void log(const char* what, const QString& why);

private:
    const QLoggingCategory& (*category_)();
    QString last_;
};

// What the exception being handled says, for a catch (...) that logs it; call it only inside a handler.
QString CurrentFailure();
