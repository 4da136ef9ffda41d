// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// F1 in the study window opens the program's one help at its part on the
// study window, wired as the programs wire it.

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "app/study_wiring.h"
#include "study/study_window.h"
#include "study/tests/study_test_helpers.h"
#include "window/form1.h"
#include "window/help_window.h"

using namespace zarvel;
using namespace zarvel::testing;

class StudyHelpTest : public QObject {
    Q_OBJECT

private slots:
    void f1InTheStudyWindowOpensItsPart();
};

void StudyHelpTest::f1InTheStudyWindowOpensItsPart() {
    Form1 form(EscapeSpeed);
    StudyWiring* wiring = WireStudyWindow(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    wiring->openAction()->trigger();
    StudyWindow* study = wiring->studyWindow();
    QVERIFY(study != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(study));
    QTest::keyClick(study, Qt::Key_F1);
    auto* help = form.findChild<HelpWindow*>();
    QVERIFY(help != nullptr);
    QTRY_VERIFY(help->isVisible());
    auto* browser = help->browser();
    // The part's heading is the first line on show, the page scrolled to it.
    QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
    const auto top = browser->cursorForPosition(QPoint(4, 4)).block().text();
    QVERIFY2(top.contains(QStringLiteral("Окно исследования")), qPrintable(top));
    // The part tells of what the window holds.
    const auto text = browser->toPlainText();
    for (const auto& phrase :
         {QStringLiteral("Закрепить расчёт"), QStringLiteral("Ctrl+P"), QStringLiteral("Ctrl+S"),
          QStringLiteral("Ctrl++"), QStringLiteral("Каждый K-й выброс"), QStringLiteral("одинарная точность"),
          QStringLiteral("Home"), QStringLiteral("Шаг за шагом"), QStringLiteral("Прыжок, выбросов")}) {
        QVERIFY2(text.contains(phrase), qPrintable(phrase));
    }
}

QTEST_MAIN(StudyHelpTest)
#include "study_help_test.moc"
