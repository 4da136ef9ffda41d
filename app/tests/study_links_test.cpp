// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// «Скопировать ссылку на расчёт» and «Открыть ссылку…»: the copy is the
// page's file name and the fragment of what is on show; a link opened shows
// its inputs calculated and its view, range, K and pins in the study window,
// and copies back as the same link; a bad link gets its one line in a
// message box and keeps the defaults.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>

#include "app/study_links.h"
#include "app/study_wiring.h"
#include "study/convergence_panel.h"
#include "study/pinned_runs_panel.h"
#include "study/run_chart.h"
#include "study/study_window.h"
#include "study/tests/study_test_helpers.h"
#include "window/form1.h"

using namespace zarvel;
using namespace zarvel::testing;

namespace {

// The program's main window wired as the programs wire it, at the given target speed. The two
// pointers are not deleted here.
struct Windows {
    explicit Windows(float target) : form(target), wiring(WireStudyWindow(form)), links(WireStudyLinks(form, *wiring)) {
        form.show();
    }
    // Members are initialized in declaration order, and wiring needs form as links needs both, so
    // form must stay first and links last.
    Form1 form;
    StudyWiring* wiring;
    StudyLinks* links;
};

// The name must be that of a line edit below the form, as the pointer found is used unchecked.
QString Box(const Form1& form, const char* name) { return form.findChild<QLineEdit*>(QLatin1String(name))->text(); }

// The message box a link left, its text, and the box closed.
QString TakeLinkMessage(Form1& form) {
    // With no box the result is empty, so comparing it with QString() asserts that nothing was
    // reported.
    auto* box = form.findChild<QMessageBox*>(QStringLiteral("linkMessage"));
    if (box == nullptr) {
        return {};
    }
    // Copied before the box is closed, so the text holds even if closing deletes the box.
    QString text = box->text();
    box->done(QMessageBox::Ok);
    // One turn of the event loop lets whatever closing the box posted run before the caller goes
    // on.
    QTest::qWait(0);
    return text;
}

}  // namespace

// A slot ending in _data feeds its rows to the slot of the same name. Each test makes its own
// Windows, so no inputs or pins carry over, but the clipboard is shared.
class StudyLinksTest : public QObject {
    Q_OBJECT

private slots:
    void copiesTheFormsInputs_data();
    void copiesTheFormsInputs();
    void opensTheStudyAndCopiesItBack();
    void refusesABadLinkAndKeepsTheDefaults_data();
    void refusesABadLinkAndKeepsTheDefaults();
    void takesTheLinkFromItsDialog();
};

// Both rows type the same inputs: the target speed alone decides the page name and the program
// key. The comma in 1,5 stays as typed.
void StudyLinksTest::copiesTheFormsInputs_data() {
    QTest::addColumn<float>("target");
    QTest::addColumn<QString>("link");
    QTest::newRow("zarvel2") << EscapeSpeed << QStringLiteral("zarvel2.html#program=zarvel2&M0=1000&V0=0&m=1,5&u=3000");
    QTest::newRow("zarvel") << OrbitalSpeed << QStringLiteral("zarvel.html#program=zarvel&M0=1000&V0=0&m=1,5&u=3000");
}

void StudyLinksTest::copiesTheFormsInputs() {
    QFETCH(float, target);
    QFETCH(QString, link);
    Windows windows(target);
    // The inputs as typed, before any calculation.
    windows.form.setInputTexts({QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("1,5"),
                                QStringLiteral("3000")});
    // Text left by an earlier row cannot pass for the new copy.
    QGuiApplication::clipboard()->clear();
    windows.links->copyAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    QVERIFY(windows.form.findChildren<QAction*>().contains(windows.links->openAction()));
}

void StudyLinksTest::opensTheStudyAndCopiesItBack() {
    Windows windows(EscapeSpeed);
    // The pins differ from each other in portion mass, 10 and 2, and from the link's own run with
    // 1, so a mix-up would show.
    const QString link = QStringLiteral(
        "file:///home/teacher/zarvel2.html#program=zarvel2&M0=1000&V0=0&m=1&u=3000&view=difference&range=100;400&K=4"
        "&pin=1000;0;10;3000&pin=1000;0;2;3000&task=count&lock=1");
    // The spy is set before the link is opened because linkShown may come during the call. The
    // count is then already 1, and waiting for another signal would only time out.
    QSignalSpy shown(windows.links, &StudyLinks::linkShown);
    QCOMPARE(windows.links->openLink(link), QString());
    QVERIFY(shown.count() == 1 || shown.wait(20000));
    // 1000, 0, 1 and 3000 pass the escape speed after 977 ejections, so this shows the calculation
    // was run.
    QCOMPARE(Box(windows.form, "Text8"), QStringLiteral("977"));
    StudyWindow* study = windows.wiring->studyWindow();
    QVERIFY(study != nullptr && study->isVisible());
    QCOMPARE(study->chart()->view(), ChartView::Difference);
    QCOMPARE(study->convergencePanel()->halvingsBox()->value(), 4);
    const auto& pins = study->pinnedRunsPanel()->pins().pins();
    // A failed comparison leaves the test here, before the pins are indexed.
    QCOMPARE(pins.size(), std::size_t{2});
    QCOMPARE(pins[0].key.input.PortionMass, 10.0f);
    QCOMPARE(pins[1].key.input.PortionMass, 2.0f);
    QVERIFY(study->chart()->shownRange().has_value());
    QCOMPARE(*study->chart()->shownRange(), std::pair(100.0, 400.0));

    // What is on show copies back as the same link, the teacher's options carried.
    windows.links->copyLink();
    // The expected copy drops the directory and keeps all from the file name on, so the order of
    // keys and pins must survive too. The task and lock options are checked here.
    QCOMPARE(QGuiApplication::clipboard()->text(), link.mid(link.indexOf(QStringLiteral("zarvel2.html"))));
    QCOMPARE(TakeLinkMessage(windows.form), QString());
}

void StudyLinksTest::refusesABadLinkAndKeepsTheDefaults_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shipMass");  // Text1 afterwards
    const QString partly = QStringLiteral("Ссылка прочитана не вся: ");
    // Over the limit, nothing of the link is taken, so even M0 stays empty.
    QTest::newRow("ten megabytes")
        << QStringLiteral("zarvel2.html#M0=") + QString(qsizetype{10} * 1024 * 1024, QLatin1Char('1'))
        << QStringLiteral("Ссылка не прочитана: в ней больше 4096 знаков, а ссылка на расчёт "
                          "куда короче. Всё осталось как было.")
        << QString();
    // One unknown key does not spoil the rest: M0 is still filled in with 500.
    QTest::newRow("an unknown key") << QStringLiteral("M0=500&speed=5")
                                    << partly + QStringLiteral("ключа «speed» Zarvel не знает.")
                                    << QStringLiteral("500");
    // Written in percent codes, the value shows no angle brackets, so the refusal has to look at
    // the decoded text.
    QTest::newRow("markup") << QStringLiteral("M0=%3Cb%3E1%3C%2Fb%3E")
                            << partly +
                                   QStringLiteral("в значении ключа «M0» есть знаки разметки, управляющие знаки или "
                                                  "байты не UTF-8.")
                            << QString();
    // The first whole number past the upper end, 20.
    QTest::newRow("K past its range") << QStringLiteral("K=21")
                                      << partly + QStringLiteral("«K» — «21»: K — целое число от 0 до 20.")
                                      << QString();
    // This is a warning rather than a refusal: the form runs at the escape speed, the link names
    // the other page, and M0 is still taken. The no-break spaces must match exactly.
    QTest::newRow("the other program's page")
        << QStringLiteral("C:\\stick\\zarvel.html#M0=700")
        << QStringLiteral(
               "Ссылка сделана в zarvel (до 7900\u00A0м/\u2060с), а открыта в zarvel2 (до 11\u202F200\u00A0м/"
               "\u2060с): число выбросов будет другим.")
        << QStringLiteral("700");
}

void StudyLinksTest::refusesABadLinkAndKeepsTheDefaults() {
    QFETCH(QString, link);
    QFETCH(QString, message);
    QFETCH(QString, shipMass);
    Windows windows(EscapeSpeed);
    // The message is both returned and shown, and the two must agree.
    QCOMPARE(windows.links->openLink(link), message);
    QCOMPARE(TakeLinkMessage(windows.form), message);
    QCOMPARE(Box(windows.form, "Text1"), shipMass);
    // Three boxes still empty: nothing is calculated.
    QCOMPARE(Box(windows.form, "Text8"), QString());
    // The study window is made on demand, so it may not exist here; if it does, its K must be
    // untouched.
    if (StudyWindow* study = windows.wiring->studyWindow()) {
        QCOMPARE(study->convergencePanel()->halvingsBox()->value(), ConvergencePanel::DefaultHalvings);
    }
}

void StudyLinksTest::takesTheLinkFromItsDialog() {
    Windows windows(EscapeSpeed);
    // Queued before the action is triggered, since the dialog holds that call until it is
    // accepted; the timer fires within the dialog's event loop.
    QTimer::singleShot(0, [&windows] {
        auto* dialog = windows.form.findChild<QInputDialog*>();
        QVERIFY(dialog != nullptr);
        // A bare fragment with no page name is accepted as well.
        dialog->setTextValue(QStringLiteral("#M0=1000&V0=0&m=1&u=3000"));
        dialog->accept();
    });
    windows.links->openAction()->trigger();
    QCOMPARE(windows.form.inputTexts(),
             (std::array{QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3000")}));
    // A run stops at the first speed above its target, so the result lies past 11200 rather than
    // on it.
    QCOMPARE(Box(windows.form, "Text5"), QStringLiteral("11253.537"));
}

QTEST_MAIN(StudyLinksTest)
#include "study_links_test.moc"
