#pragma once
// Passwords are kept only as salted slow hashes. The login is blind to letter
// case, so the case-folded text is what gets hashed.
#include <QString>

QString HashPassword(const QString& password);
bool VerifyPassword(const QString& typed, const QString& storedHash);

// The first-use password of this installation (local.mdb 安装设置 初试密码).
bool HasFirstUsePassword();
void SetFirstUsePassword(const QString& password);
bool CheckFirstUsePassword(const QString& typed);
