#pragma once
// The readers that copy the workstation's and the system's settings rows into
// the shared variables, and the one writer at exit. Each stops at its first
// failing row and lets the error reach its caller.
#include <QString>

void LoadPathColor();     // local.mdb 参数表 rows 3, 18, 19, 24, 25
void LoadParams();        // local.mdb 参数表, the other rows
void LoadItemCaptions();  // car.mdb 商品项目表
void LoadOptions();       // local.mdb 系统选择表
void LoadLocalParams();   // local.mdb 本地参数
void LoadBaseParams();    // car.mdb 基本参数 rows 22, 24, 26
void LoadPriceRates();    // car.mdb 基本参数 rows 14 to 16 and 21
void LoadPriceMarkups();  // car.mdb 基本参数 rows 14 to 16 only (start-up)
void LoadInstallSettings();  // local.mdb 安装设置: business and venue name
void SaveInputMode();     // local.mdb 参数表 row 15

// An installation setting of local.mdb 安装设置 by name; "" when missing.
QString GetInstallSetting(const QString& name);
void SetInstallSetting(const QString& name, const QString& value);
