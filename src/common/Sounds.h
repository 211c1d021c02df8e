#pragma once
// The two signals before a message box, and the operation-log hooks (the
// system keeps no log: the hooks take their arguments and do nothing).
#include <QString>
#include <QVariant>

void PlayErrorSound();  // music/no.WAV
void PlayAlertSound();  // music/22.WAV

inline void WriteCashLog(const QVariant&, const QString&) {}
inline void WriteStockLog(const QString&, const QString&, const QString&, const QString&, qint32) {}
inline void WriteActionLog(const QString&) {}
