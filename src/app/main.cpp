// Moreva: start-up. The program folder is made usable first (databases with
// their shipped rows), then the main window runs.
#include "common/DbFiles.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    try {
        EnsureProgramFolder();
    } catch (const db::Error& e) {
        QMessageBox::critical(nullptr, QStringLiteral("提示"), e.message());
        return 1;
    }
    QLabel w(QStringLiteral("Moreva"));
    w.setObjectName("FrmCash");
    w.resize(640, 400);
    w.show();
    return app.exec();
}
