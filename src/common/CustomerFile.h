#pragma once
// 客户库.mdb (customers and suppliers with their opening balances) is one file for
// every workstation on a data root, beside car.mdb. A workstation that kept its own
// in its program folder hands it over at its first start on the data root.
#include <QString>

// Under a data root without 客户库.mdb, the workstation's own file is copied there
// whole and then renamed aside; under one that has it, the workstation's own file,
// when it holds partners or contacts, is renamed aside untouched. A cut anywhere
// leaves one usable file under the data root or the own one where it was. Returns
// what was done, to be told; empty when nothing was (no data root, the data root is
// the program folder, no file of its own, or one holding nothing).
QString SettleCustomerFile(const QString& dataRoot);
