/*
 * Defines the logging categories and two helpers for reporting failures. RecurringFailure compares
 * each message with the one before to choose between warning and debug level, and CurrentFailure
 * turns the exception being handled into text for such a message.
 */
#include "platform/Log.h"

#include <exception>

// Info and above on by default; debug lines only where a rule turns them on.
Q_LOGGING_CATEGORY(lcDb, "moreva.db", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "moreva.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPrint, "moreva.print", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFtp, "moreva.ftp", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSound, "moreva.sound", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCommon, "moreva.common", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReports, "moreva.reports", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApp, "moreva.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSetup, "moreva.setup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFrontdesk, "moreva.frontdesk", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMembers, "moreva.members", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReception, "moreva.reception", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCashbook, "moreva.cashbook", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGoods, "moreva.goods", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCustomers, "moreva.customers", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPurchasing, "moreva.purchasing", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRequisitions, "moreva.requisitions", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStock, "moreva.stock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBranches, "moreva.branches", QtInfoMsg)

void RecurringFailure::log(const char* what, const QString& why) {
    const QString text = QString::fromUtf8(what) + QStringLiteral(": ") + why;
    // Only the latest text is remembered: the sequence A, A, B, A logs a warning, a debug line and
    // two more warnings.
    if (text == last_) {
        qCDebug(category_, "%s", qUtf8Printable(text));
        return;
    }
    last_ = text;
    qCWarning(category_, "%s", qUtf8Printable(text));
}

QString CurrentFailure() {
    try {
        // Rethrowing is how a catch (...) block regains the exception's type; with no exception in
        // flight this would end the program.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}
