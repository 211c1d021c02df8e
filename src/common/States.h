#pragma once
// Remembered values: keyed text rows (说明, 内容) that windows keep between
// openings. A missing key reads as empty and is never added by a write.
#include <QString>
#include <cstdint>

QString GetCashState(const QString& key);  // local.mdb 状态表餐饮
std::int16_t GetCashStateInt(const QString& key);
void SetCashState(const QString& key, const QString& value);
void SetCashStateInt(const QString& key, std::int16_t n);

QString GetState(const QString& key);  // local.mdb 状态表
QString GetStateDate(const QString& key);  // today (yyyy-MM-dd) when empty
std::int16_t GetStateInt(const QString& key);
void SetState(const QString& key, const QString& value);
void SetStateInt(const QString& key, std::int16_t n);

QString GetCustState(const QString& key);  // LocalUser.mdb 客户管理状态表
std::int16_t GetCustStateInt(const QString& key);
void SetCustState(const QString& key, const QString& value);
void SetCustStateInt(const QString& key, std::int16_t n);

void ClearCustomerFilter();
