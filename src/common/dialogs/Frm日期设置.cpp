/*
 * Lets the user pick a day for the shared DateSel, which is read when the form loads and written
 * when a day is clicked.
 */
#include "common/dialogs/Frm日期设置.h"

#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QVBoxLayout>

Frm日期设置& Frm日期设置::Instance() { return ui::KeptWindow([] { return new Frm日期设置(); }); }

void Frm日期设置::Run() { ui::ShowLoaded(Instance()); }

Frm日期设置::Frm日期设置() : ui::Window("Frm日期设置", QStringLiteral("日期设置"), true) {
    setFixedSize(ui::TwipsToPixelsX(4680), ui::TwipsToPixelsY(3195));
    Calendar1 = new ui::MonthCalendar("Calendar1", this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Calendar1);
    Calendar1->onDayClicked = [this](QDate d) { Calendar1_Click(d); };
}

void Frm日期设置::Form_Load() {
    // An invalid DateSel falls back to today for display only; it stays unset until a day is
    // clicked.
    const QDate d = DateSel.date().isValid() ? DateSel.date() : QDate::currentDate();
    Calendar1->setCurrentPage(d.year(), d.month());
    Calendar1->setSelectedDate(d);
    Calendar1->setFocus();
}

void Frm日期设置::Calendar1_Click(const QDate& day) {
    // Any time of day is dropped to midnight.
    DateSel = QDateTime(day, QTime(0, 0));
    accept();
}
