// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whatever a user types into a box, the window answers with a result or a
// message with the outputs emptied, keeps the inputs as they were typed and
// goes on working.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>

#include "calc/ejection.h"
#include "window/form1.h"
#include "window/tests/test_helpers.h"

using namespace zarvel;
using namespace zarvel::testing;

namespace {

const QStringList Ordinary{"1000", "0", "1", "3000"};
const QStringList OrdinaryResult{"11253.537", "23", "977", "977"};
const QStringList Message;  // in place of the outputs: the press must show a message

// A text of thousands of characters is pasted, as a user would bring it:
// typed key by key it takes seconds, since the box lays its whole text out
// again after every key.
void Enter(QLineEdit* box, const QString& text) {
    if (text.size() <= 100) {
        TypeInto(box, text);
        return;
    }
    box->clear();
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

}  // namespace

class OddInputTest : public QObject {
    Q_OBJECT

private slots:
    void answersEveryText_data();
    void answersEveryText();
};

void OddInputTest::answersEveryText_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("outputs");  // Message: a message, and the outputs emptied before it

    struct OddText {
        const char* name;
        QStringList texts;       // typed into Text1 to Text4, one row each, the others holding Ordinary
        QStringList outputs[4];  // for each of those rows
    };
    const auto everyBox = [](const QString& text) { return QStringList(4, text); };
    // A long run of leading zeros before each box's ordinary value.
    QStringList padded;
    for (const QString& value : Ordinary) {
        padded << QString(10'000 - value.size(), QLatin1Char('0')) + value;
    }
    const OddText rows[] = {
        // Nothing, or only blanks, reads as zero: no mass and no portion end
        // in a fault, no start speed is ordinary, no gas speed ends at 0 ÷ 0.
        {"empty", everyBox(""), {Message, OrdinaryResult, Message, Message}},
        {"blanks", everyBox(QStringLiteral("  \u00A0 ")), {Message, OrdinaryResult, Message, Message}},
        {"letters", everyBox("abc"), {Message, Message, Message, Message}},
        {"Cyrillic letters", everyBox(QStringLiteral("сто")), {Message, Message, Message, Message}},
        // Past the single range: an infinite start speed is past the target at
        // once; an infinite portion makes one ejection to an infinite speed.
        {"1e39", everyBox("1e39"), {Message, {"∞", "1000", "0", "0"}, {"∞", "-∞", "∞", "1"}, Message}},
        {"-0", everyBox("-0"), {Message, OrdinaryResult, Message, Message}},
        {"decimal comma",
         {"999,5", "0,5", "0,1", "2999,5"},
         {{"11316.542", "22.5", "977", "977"},
          {"11254.037", "23", "977", "977"},
          {"11208.721", "23.797167", "976.3", "9763"},
          {"11251.663", "23", "977", "977"}}},
        {"10000 digits", padded, {OrdinaryResult, OrdinaryResult, OrdinaryResult, OrdinaryResult}},
        {"10000 letters", everyBox(QString(10'000, QLatin1Char('x'))), {Message, Message, Message, Message}},
    };
    for (const OddText& row : rows) {
        for (int box = 1; box <= 4; ++box) {
            QTest::addRow("Text%d %s", box, row.name) << box << row.texts[box - 1] << row.outputs[box - 1];
        }
    }
}

void OddInputTest::answersEveryText() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QStringList, outputs);
    Form1 form(EscapeSpeed);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QStringList inputs = Ordinary;
    inputs[box - 1] = text;
    for (int i = 0; i < 4; ++i) {
        Enter(Box(form, i + 1), inputs[i]);
    }
    const QStringList earlier{"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        Box(form, 5 + i)->setText(earlier[i]);
    }

    const CaughtMessage message = ClickAndCatch(Button(form, 1));
    QVERIFY(form.isVisible());
    if (outputs.isEmpty()) {
        QCOMPARE(message.count, 1);
        QVERIFY(!message.text.isEmpty());
        QCOMPARE(message.boxes, inputs + NoOutputs);
        QCOMPARE(BoxTexts(form), inputs + NoOutputs);
    } else {
        QCOMPARE(message.count, 0);
        QCOMPARE(BoxTexts(form), inputs + outputs);
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // And the next ordinary press works as ever.
    TypeInputs(form, Ordinary);
    QCOMPARE(ClickAndCatch(Button(form, 1)).count, 0);
    QCOMPARE(BoxTexts(form), Ordinary + OrdinaryResult);
}

QTEST_MAIN(OddInputTest)
#include "odd_input_test.moc"
