#include "app/SharedFilesCheck.h"

#include "app/Backups.h"
#include "common/DbFiles.h"
#include "common/Paths.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace backups {

namespace {

// A file too busy to be copied now (committed to while it was copied, again and again) is tried
// again after a pause that doubles each time, from kRetryPauseMs up to kRetryPauseMaxMs, this many
// times: about ten minutes, in which a venue's tills come to rest long enough for a copy.
constexpr int kAttempts = 25;
constexpr int kRetryPauseMs = 1000, kRetryPauseMaxMs = 30000;

}  // namespace

SharedFilesCheck::~SharedFilesCheck() { stop(); }

QStringList SharedFilesCheck::Files() {
    // Every shared file sits beside car.mdb, under the data root or in the program folder.
    const QString folder = QFileInfo(CarDbPath()).absolutePath();
    QStringList out;
    for (const DbFileInfo& f : DbFiles())
        if (f.shared) out << folder + "/" + f.fileName;
    return out;
}

void SharedFilesCheck::start() {
    // The paths are composed here: the shared variables they come from belong to this thread.
    const QStringList files = Files();
    background_.start(
        [this, files] {
            db::LowestPriority();
            const QStringList damaged = run(files);
            if (damaged.isEmpty() || background_.stopping()) return true;
            // The backups' copies are checked here, out of the person's way; the words are put together in the
            // starting thread, from the paths it composes.
            const std::optional<SoundBackup> newest = NewestSoundBackup();
            background_.tell([this, damaged, newest] {
                if (onDamaged) onDamaged(DamagedFileWords(damaged, newest));
            });
            return true;
        },
        {});
}

void SharedFilesCheck::stop() { background_.stop(); }

QStringList SharedFilesCheck::run(QStringList files) {
    if (files.isEmpty()) files = Files();
    QStringList damaged;
    checked_ = 0;
    for (const QString& live : files) {
        if (background_.stopping()) break;
        if (!QFileInfo::exists(live)) continue;
        // The private copy, in the program folder's mdb/.
        const QString scratch = ProgramFolder() + "/mdb/" + QFileInfo(live).completeBaseName() + ".check";
        QString why;
        bool checked = false;
        for (int attempt = 0, pauseMs = kRetryPauseMs; attempt < kAttempts && !checked && !background_.stopping();
             ++attempt) {
            if (attempt > 0 && !background_.pause(std::exchange(pauseMs, std::min(2 * pauseMs, kRetryPauseMaxMs)))) break;
            try {
                const std::optional<QString> found = db::CheckGivingWay(live, scratch, background_.stopping());
                checked = found.has_value();
                why = found.value_or(QString());
            } catch (const db::Error& e) {
                qCWarning(lcApp, "shared file check: %s not copied: %s", qUtf8Printable(live), e.what());
                break;
            }
        }
        if (!checked) {
            if (!background_.stopping()) qCWarning(lcApp, "shared file check: %s not checked now", qUtf8Printable(live));
            continue;
        }
        ++checked_;
        if (why.isEmpty()) {
            qCDebug(lcApp, "shared file check: %s sound", qUtf8Printable(live));
            continue;
        }
        qCWarning(lcApp, "shared file check: %s is damaged: %s", qUtf8Printable(live), qUtf8Printable(why));
        damaged << live;
    }
    return damaged;
}

}  // namespace backups
