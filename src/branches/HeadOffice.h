#pragma once
// Saving the head-office branch reloads the running program's settings: the data
// root, colours, workstation name and warehouse from local.mdb 本地参数 rows 1 to 7,
// then decimals, rows per page and grid font size from 基本参数 of the car.mdb under
// that data root. Nothing is written back; the next start reads 参数表 again.
#include <QString>

namespace branches {

// Checks first: 本地参数 rows 1 to 7, a car.mdb under the new data root, numbers in
// 基本参数 rows 22, 24, 26 and 27. On a problem every setting stays as it was and the
// problem comes back, naming its file or row; empty when the settings were reloaded.
QString ReloadHeadOfficeSettings();

}  // namespace branches
