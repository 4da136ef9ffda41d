// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: its controls, focus, the three commands and every message.
#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <cmath>

#include "calc/ejection.h"
#include "window/form1.h"
#include "window/help_window.h"
#include "window/tests/test_helpers.h"
#include "window/wrapping_button.h"

using namespace zarvel;
using namespace zarvel::testing;

namespace {

// The controls in tab-index order; the picture, which has no tab index, after the title.
struct Control {
    const char* name;
    const char* className;
    const char* text;
    QRect geometry;
    int pixels;  // 0: the control has no font
    bool bold;
    bool italic;
    int tabIndex;  // -1: none
};

const Control Controls[] = {
    {"Label1", "QLabel", "Рассчет  параметров космического  корабля", {176, 24, 593, 49}, 24, true, true, 0},
    {"Image1", "QLabel", "", {24, 16, 140, 400}, 0, false, false, -1},
    {"Text1", "QLineEdit", "", {152, 440, 137, 57}, 16, false, false, 1},
    {"Text2", "QLineEdit", "", {152, 504, 137, 57}, 16, false, false, 2},
    {"Text3", "QLineEdit", "", {152, 568, 137, 57}, 16, false, false, 3},
    {"Text4", "QLineEdit", "", {152, 632, 137, 57}, 16, false, false, 4},
    {"Text5", "QLineEdit", "", {512, 144, 137, 49}, 16, false, false, 5},
    {"Text6", "QLineEdit", "", {512, 192, 137, 57}, 16, false, false, 6},
    {"Text7", "QLineEdit", "", {512, 256, 137, 57}, 16, false, false, 7},
    {"Text8", "QLineEdit", "", {512, 320, 137, 57}, 16, false, false, 8},
    {"Label2", "QLabel", "Масса каробля M0", {24, 448, 121, 49}, 16, true, false, 9},
    {"Label3", "QLabel", "Скорость на старте  V0", {24, 504, 121, 57}, 16, true, false, 10},
    {"Label4", "QLabel", "Масса выбросов газа m", {24, 560, 121, 73}, 16, true, false, 11},
    {"Label5", "QLabel", "Скорость выбросов газов u", {24, 632, 121, 65}, 16, true, false, 12},
    {"Label6", "QLabel", "Достигнутая скорость", {376, 152, 129, 57}, 16, true, false, 13},
    {"Label7", "QLabel", "Масса корабля", {376, 208, 129, 49}, 16, true, false, 14},
    {"Label8", "QLabel", "Масса выбрашеных газов", {376, 256, 129, 65}, 16, true, false, 15},
    {"Label9", "QLabel", "Кол-во выбросов", {376, 320, 129, 41}, 13, true, false, 16},
    {"Label10", "QLabel", "кг", {304, 448, 33, 33}, 16, true, false, 17},
    {"Label11", "QLabel", "м/с", {304, 512, 33, 33}, 16, true, false, 18},
    {"Label12", "QLabel", "кг", {304, 584, 33, 33}, 16, true, false, 19},
    {"Label13", "QLabel", "м/с", {296, 656, 49, 25}, 16, true, false, 20},
    {"Command1", "QPushButton", "Выполнить  рассчет", {504, 448, 153, 65}, 18, true, false, 21},
    {"Command2", "QPushButton", "Очистка", {504, 536, 153, 73}, 18, true, false, 22},
    {"Command3", "QPushButton", "Выход", {512, 632, 145, 65}, 18, true, false, 23},
    {"Label14", "QLabel", "м/с", {664, 152, 65, 33}, 16, true, false, 24},
    {"Label15", "QLabel", "кг", {664, 208, 65, 33}, 16, true, false, 25},
    {"Label16", "QLabel", "кг", {664, 272, 65, 33}, 16, true, false, 26},
};

QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        return box->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return button->text();
    }
    return {};
}

// The names of the controls that take the focus, in the order Tab visits them from Text1.
QStringList FocusChain(QWidget& form) {
    QStringList names;
    QWidget* const start = Box(form, 1);
    QWidget* widget = start;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(&form)) {
            names << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return names;
}

// The text with no-break blanks as plain ones and no word joiners, so that a
// phrase is found however the message keeps it on one line.
QString WithPlainBlanks(QString text) {
    for (const QChar blank : {QChar(0x00A0), QChar(0x202F), QChar(0x2007)}) {
        text.replace(blank, QLatin1Char(' '));
    }
    return text.remove(QChar(0x2060));
}

void ShowAndActivate(QWidget& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void controlsMatchTheLayout_data();
    void controlsMatchTheLayout();
    void windowIsTheLayoutsSize();
    void nothingElseTakesTheFocus();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void captionFaceIsLiberationSans();
    void fontsKeepToTheGeometryAtAnyDpi();
    void fallbackFacesKeepTheWidths();
    void textStaysReadableOnADarkTheme_data();
    void textStaysReadableOnADarkTheme();
    void pictureIsTheEmbeddedGif();
    void boxesAreNamedByTheirCaptions();
    void focusStartsInText1AndTabCycles();
    void calculatesEndToEnd_data();
    void calculatesEndToEnd();
    void explainsEveryFailure_data();
    void explainsEveryFailure();
    void fieldsCarryNothingOver();
    void clearBlanksEveryBox();
    void enterPressesTheFocusedButton();
    void enterInABoxCalculates_data();
    void enterInABoxCalculates();
    void smallScreenScrollsToEveryControl_data();
    void smallScreenScrollsToEveryControl();
    void fittedSize_data();
    void fittedSize();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void exitClosesTheWindow();
    void reportsEveryCalculationThatRan_data();
    void reportsEveryCalculationThatRan();
    void menusOfferTheCommands_data();
    void menusOfferTheCommands();
    void studyActionsGoBeforeHelp();
    void helpExplainsTheModel();
    void closingEndsTheProgramWithHelpOpen();
    void aboutNamesProgramVersionLicenceAndQt();
    void screenReadersSeeAWindow();
};

void Form1Test::controlsMatchTheLayout_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(Controls)); ++row) {
        QTest::newRow(Controls[row].name) << row;
    }
}

void Form1Test::controlsMatchTheLayout() {
    QFETCH(int, row);
    const Control& expected = Controls[row];
    Form1 form(EscapeSpeed);
    auto* widget = form.findChild<QWidget*>(QString::fromLatin1(expected.name));
    QVERIFY(widget != nullptr);
    QVERIFY2(widget->inherits(expected.className), widget->metaObject()->className());
    QCOMPARE(widget->geometry(), expected.geometry);
    QCOMPARE(TextOf(widget), QString::fromUtf8(expected.text));
    if (expected.pixels > 0) {
        QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
        // In pixels of the layout's 96 dpi, so that they keep in step with the geometry.
        QCOMPARE(widget->font().pixelSize(), expected.pixels);
        QCOMPARE(widget->font().weight(), expected.bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(widget->font().italic(), expected.italic);
        QVERIFY(!widget->font().underline());
        QVERIFY(!widget->font().strikeOut());
    }
    const QStringList chain = FocusChain(form);
    if (expected.tabIndex >= 1 && expected.tabIndex <= 8) {
        QCOMPARE(chain.indexOf(QString::fromLatin1(expected.name)), expected.tabIndex - 1);
    } else if (expected.tabIndex >= 21 && expected.tabIndex <= 23) {
        QCOMPARE(chain.indexOf(QString::fromLatin1(expected.name)), expected.tabIndex - 21 + 8);
    } else {
        // Labels and the picture never take the focus.
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }
}

void Form1Test::windowIsTheLayoutsSize() {
    Form1 form(OrbitalSpeed);
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Zarvel"));
    // The menu bar sits above the client area, and the window grows by it.
    const int bar = form.menuBarHeight();
    QVERIFY(bar > 0);
    QCOMPARE(form.size(), QSize(822, 868 + bar));
    auto* client = form.findChild<QWidget*>(QStringLiteral("Form1Client"));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    ShowAndActivate(form);
    QCOMPARE(form.menuBar()->geometry(), QRect(0, 0, 822, bar));
    // At full size nothing scrolls, so the controls sit where the layout puts them.
    auto* scroll = form.findChild<QScrollArea*>();
    QCOMPARE(scroll->viewport()->size(), QSize(822, 868));
    QCOMPARE(scroll->viewport()->mapTo(&form, QPoint(0, 0)), QPoint(0, bar));
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QCOMPARE(Box(form, 1)->mapTo(client, QPoint(0, 0)), QPoint(152, 440));
    QCOMPARE(Box(form, 1)->mapTo(&form, QPoint(0, 0)), QPoint(152, 440 + bar));
    // The background, in a corner no control covers, and after a resize.
    QCOMPARE(form.grab().toImage().pixelColor(815, 860 + bar), QColor(0xE0, 0xE0, 0xE0));
    form.resize(1000, 1000);
    QTRY_COMPARE(form.size(), QSize(1000, 1000));
    QCOMPARE(Box(form, 1)->mapTo(&form, QPoint(0, 0)), QPoint(152, 440 + bar));
    QCOMPARE(form.grab().toImage().pixelColor(990, 990), QColor(0xE0, 0xE0, 0xE0));
}

void Form1Test::nothingElseTakesTheFocus() {
    Form1 form(EscapeSpeed);
    QCOMPARE(FocusChain(form), (QStringList{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8",
                                            "Command1", "Command2", "Command3"}));
}

void Form1Test::captionsFitTheirBoxes_data() {
    QTest::addColumn<QString>("name");
    for (const Control& control : Controls) {
        if (control.pixels > 0 && QByteArray(control.className) != "QLineEdit") {
            QTest::newRow(control.name) << QString::fromLatin1(control.name);
        }
    }
}

// Wrapped at word boundaries, every caption must fit inside its box; a word
// wider than the box, or more lines than the box is tall, would be clipped.
void Form1Test::captionsFitTheirBoxes() {
    QFETCH(QString, name);
    Form1 form(EscapeSpeed);
    auto* widget = form.findChild<QWidget*>(name);
    const QFontMetrics metrics(widget->font());
    QRect room = widget->rect();
    int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    if (auto* button = qobject_cast<WrappingButton*>(widget)) {
        room = button->captionRect();
        flags = Qt::TextWordWrap | Qt::AlignCenter;
    }
    const QRect needed = metrics.boundingRect(room, flags, TextOf(widget));
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("%1 needs %2×%3 in %4×%5")
                                                   .arg(name)
                                                   .arg(needed.width())
                                                   .arg(needed.height())
                                                   .arg(room.width())
                                                   .arg(room.height())));
}

void Form1Test::captionFaceIsLiberationSans() {
    QVERIFY2(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")),
             "the captions are measured for Liberation Sans (Debian package fonts-liberation2)");
    Form1 form(EscapeSpeed);
    auto* title = form.findChild<QLabel*>(QStringLiteral("Label1"));
    QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(Box(form, 1)->font()).family(), QStringLiteral("Liberation Sans"));
    // 12 pt at 96 dpi.
    QCOMPARE(QFontInfo(Box(form, 1)->font()).pixelSize(), 16);
}

// The fonts are sized in the layout's pixels, so a font DPI other than 96
// changes neither them nor the geometry. CTest runs this once per DPI setting
// (which is fixed when the program starts) and names the DPI it set in
// ZARVEL_TEST_FONT_DPI, so that a setting that did not take is noticed.
void Form1Test::fontsKeepToTheGeometryAtAnyDpi() {
    Form1 form(EscapeSpeed);
    const QByteArray expectedDpi = qgetenv("ZARVEL_TEST_FONT_DPI");
    if (!expectedDpi.isEmpty()) {
        QCOMPARE(form.logicalDpiY(), expectedDpi.toInt());
    }
    for (const Control& control : Controls) {
        if (control.pixels == 0) {
            continue;
        }
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name));
        QVERIFY2(QFontInfo(widget->font()).pixelSize() == control.pixels, control.name);
        QCOMPARE(widget->geometry(), control.geometry);
    }
}

// Where Liberation Sans is missing, the faces made to the same widths come
// before DejaVu Sans, which is wider and clips the title.
void Form1Test::fallbackFacesKeepTheWidths() {
    Form1 form(EscapeSpeed);
    // Qt keeps the names in lower case.
    const QStringList faces = QFont::substitutes(QStringLiteral("MS Sans Serif"));
    const QStringList sameWidths{"arimo", "liberation sans", "arial", "nimbus sans", "freesans"};
    for (const QString& face : sameWidths) {
        QVERIFY2(faces.contains(face), qPrintable(face + QStringLiteral(" not in ") + faces.join(", ")));
        QVERIFY2(faces.indexOf(face) < faces.indexOf(QStringLiteral("dejavu sans")), qPrintable(face));
    }
    QCOMPARE(faces.last(), QStringLiteral("dejavu sans"));
}

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QColor colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop theme as the GTK and qt6ct dark schemes give it: light text
// on dark windows, boxes and buttons.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEC));
    dark.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEC));
    dark.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEC));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    return dark;
}

// Restores the application's palette when a test that changed it ends.
class PaletteGuard {
public:
    PaletteGuard() : saved_(QApplication::palette()) {}
    ~PaletteGuard() { QApplication::setPalette(saved_); }
    PaletteGuard(const PaletteGuard&) = delete;
    PaletteGuard& operator=(const PaletteGuard&) = delete;

private:
    QPalette saved_;
};

}  // namespace

void Form1Test::textStaysReadableOnADarkTheme_data() {
    QTest::addColumn<bool>("darkAtStart");
    QTest::newRow("dark when the window opens") << true;
    QTest::newRow("theme turns dark while it is open") << false;
}

// The captions are drawn on the fixed E0E0E0 whatever the theme, so their
// colour must not come from it; boxes and buttons may follow the theme as long
// as their text stays readable on their own background.
void Form1Test::textStaysReadableOnADarkTheme() {
    QFETCH(bool, darkAtStart);
    const PaletteGuard restore;
    if (darkAtStart) {
        QApplication::setPalette(DarkPalette());
    }
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    if (!darkAtStart) {
        QApplication::setPalette(DarkPalette());
        QCoreApplication::processEvents();
    }
    auto* client = form.findChild<QWidget*>(QStringLiteral("Form1Client"));
    const QColor background(0xE0, 0xE0, 0xE0);
    QCOMPARE(client->palette().color(QPalette::Window), background);
    const QImage drawn = client->grab().toImage();
    QCOMPARE(drawn.pixelColor(815, 860), background);
    for (auto* label : client->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            continue;  // the picture
        }
        const double ratio = Contrast(label->palette().color(QPalette::WindowText), background);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(label->objectName()).arg(ratio)));
        // And as drawn: the strongest stroke of the caption against the background.
        double strongest = 1;
        const QRect area = label->geometry();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                strongest = std::max(strongest, Contrast(drawn.pixelColor(x, y), background));
            }
        }
        QVERIFY2(strongest >= 4.5,
                 qPrintable(QStringLiteral("%1 drawn at %2:1").arg(label->objectName()).arg(strongest)));
    }
    for (auto* box : client->findChildren<QLineEdit*>()) {
        const QPalette colours = box->palette();
        QVERIFY2(Contrast(colours.color(QPalette::Text), colours.color(QPalette::Base)) >= 4.5,
                 qPrintable(box->objectName()));
    }
    for (auto* button : client->findChildren<QPushButton*>()) {
        const QPalette colours = button->palette();
        QVERIFY2(Contrast(colours.color(QPalette::ButtonText), colours.color(QPalette::Button)) >= 4.5,
                 qPrintable(button->objectName()));
    }
}

void Form1Test::pictureIsTheEmbeddedGif() {
    const QString path = QStringLiteral(":/window/spacecraft.gif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.read(13);
    QCOMPARE(bytes.left(6), QByteArray("GIF89a"));
    const auto flags = static_cast<unsigned char>(bytes[10]);
    QVERIFY2((flags & 0x80) && (flags & 0x07) == 7, "a full 256-entry colour table");
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.imageCount(), 1);
    QCOMPARE(reader.size(), QSize(140, 400));

    Form1 form(EscapeSpeed);
    auto* picture = form.findChild<QLabel*>(QStringLiteral("Image1"));
    QCOMPARE(picture->pixmap().size(), QSize(140, 400));
    QVERIFY(!picture->hasScaledContents());
    // Decoded off the GUI thread, it is still the embedded picture pixel for pixel.
    const QImage shown = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, QImage(path).convertToFormat(QImage::Format_RGB32));
}

void Form1Test::boxesAreNamedByTheirCaptions() {
    Form1 form(EscapeSpeed);
    const QString captions[] = {"Масса каробля M0",          "Скорость на старте V0", "Масса выбросов газа m",
                                "Скорость выбросов газов u", "Достигнутая скорость",  "Масса корабля",
                                "Масса выбрашеных газов",    "Кол-во выбросов"};
    const QString units[] = {"кг", "м/с", "кг", "м/с", "м/с", "кг", "кг", ""};
    const int labels[] = {2, 3, 4, 5, 6, 7, 8, 9};
    for (int number = 1; number <= 8; ++number) {
        QLineEdit* box = Box(form, number);
        QCOMPARE(box->accessibleName(), captions[number - 1]);
        QCOMPARE(box->accessibleDescription(), units[number - 1]);
        auto* label = form.findChild<QLabel*>(QStringLiteral("Label%1").arg(labels[number - 1]));
        QCOMPARE(label->buddy(), box);
    }
}

void Form1Test::focusStartsInText1AndTabCycles() {
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    QCOMPARE(QApplication::focusWidget(), Box(form, 1));
    QStringList visited;
    for (int press = 0; press < 11; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Command1",
                                   "Command2", "Command3", "Text1"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Button(form, 3));
}

void Form1Test::calculatesEndToEnd_data() {
    QTest::addColumn<float>("target");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("zarvel2 1000 0 1 3000")
        << EscapeSpeed << QStringList{"1000", "0", "1", "3000"} << QStringList{"11253.537", "23", "977", "977"};
    QTest::newRow("zarvel 1000 0 1 3000")
        << OrbitalSpeed << QStringList{"1000", "0", "1", "3000"} << QStringList{"7915.647", "71", "929", "929"};
    // A decimal comma, and a count past the 16-bit range.
    QTest::newRow("zarvel2 portion 0,1") << EscapeSpeed << QStringList{"1000", "0", "0,1", "3000"}
                                         << QStringList{"11208.721", "23.797167", "976.3", "9763"};
    QTest::newRow("zarvel2 count past 16 bits")
        << EscapeSpeed << QStringList{"50000", "0", "1", "3000"} << QStringList{"11200.41", "1195", "48805", "48805"};
    QTest::newRow("zarvel start above target")
        << OrbitalSpeed << QStringList{" 1000", "8000", "1", "3000"} << QStringList{"8000", "1000", "0", "0"};
}

void Form1Test::calculatesEndToEnd() {
    QFETCH(float, target);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    Form1 form(target);
    ShowAndActivate(form);
    TypeInputs(form, inputs);
    const CaughtMessage message = ClickAndCatch(Button(form, 1));
    QCOMPARE(message.count, 0);
    QCOMPARE(BoxTexts(form), inputs + outputs);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void Form1Test::explainsEveryFailure_data() {
    QTest::addColumn<float>("target");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("phrases");  // each must appear in the message
    QTest::addColumn<int>("badBox");           // 0: the failure is the calculation's

    // Faults: what happened and why.
    QTest::newRow("mass reaches zero") << EscapeSpeed << QStringList{"100", "0", "10", "1000"}
                                       << QStringList{"После 10\u00A0выбросов",
                                                      "стала равна нулю",
                                                      "2928.9683\u00A0м/\u2060с",
                                                      "деления",
                                                      "на ноль",
                                                      "11\u202F200\u00A0м/\u2060с"}
                                       << 0;
    QTest::newRow("mass reaches zero, zarvel") << OrbitalSpeed << QStringList{"100", "0", "10", "1000"}
                                               << QStringList{"После 10\u00A0выбросов", "7900\u00A0м/\u2060с"} << 0;
    QTest::newRow("no ship mass") << EscapeSpeed << QStringList{"0", "0", "1", "3000"}
                                  << QStringList{"M0 равна нулю", "деления на ноль"} << 0;
    QTest::newRow("no gas speed: 0 / 0 after 1000")
        << EscapeSpeed << QStringList{"1000", "0", "1", "0"}
        << QStringList{"После 1000\u00A0выбросов", "u равна нулю", "0\u00A0÷\u00A00"} << 0;
    QTest::newRow("all zero") << EscapeSpeed << QStringList{"0", "0", "0", "0"}
                              << QStringList{"M0 равна нулю", "0\u00A0÷\u00A00"} << 0;
    QTest::newRow("gas speed past the single range") << EscapeSpeed << QStringList{"1000", "0", "1", "1e39"}
                                                     << QStringList{"Скорость выбросов газов u по модулю больше"} << 0;
    QTest::newRow("speed past the single range") << EscapeSpeed << QStringList{"1e-30", "0", "1e10", "1e30"}
                                                 << QStringList{"На выбросе №\u00A01", "скорость корабля"} << 0;
    QTest::newRow("0 × ∞") << EscapeSpeed << QStringList{"1000", "0", "1e39", "0"}
                           << QStringList{"0\u00A0×\u00A0∞", "m (∞\u00A0кг)"} << 0;
    // Unreachable: where the speed stopped and why.
    QTest::newRow("no portion") << EscapeSpeed << QStringList{"1000", "0", "0", "3000"}
                                << QStringList{"не меняется", "0\u00A0м/\u2060с", "никогда не превысит", "m равна нулю"}
                                << 0;
    QTest::newRow("mass misses zero") << EscapeSpeed << QStringList{"1000", "0", "3", "0"}
                                      << QStringList{"после 18\u202F175\u202F651\u00A0выброса", "никогда не превысит",
                                                     "u равна нулю", "−67\u202F108\u202F864\u00A0кг"}
                                      << 0;
    QTest::newRow("mass turns negative") << EscapeSpeed << QStringList{"10", "0", "3", "1000"}
                                         << QStringList{"перестала меняться", "отрицательной"} << 0;
    QTest::newRow("negative ship mass") << EscapeSpeed << QStringList{"-1000", "0", "1", "3000"}
                                        << QStringList{"−24\u202F897.137\u00A0м/\u2060с",
                                                       "M0 отрицательна (−1000\u00A0кг)"}
                                        << 0;
    QTest::newRow("negative portion") << EscapeSpeed << QStringList{"1000", "0", "-1", "3000"}
                                      << QStringList{"m отрицательна (−1\u00A0кг)", "16\u202F777\u202F216\u00A0кг"}
                                      << 0;
    QTest::newRow("infinite ship mass") << OrbitalSpeed << QStringList{"1e39", "0", "1", "3000"}
                                        << QStringList{"7900\u00A0м/\u2060с", "считается бесконечной"} << 0;
    // A box whose text is not a number: named by its caption, its text quoted.
    QTest::newRow("Text1 letters") << EscapeSpeed << QStringList{"abc", "0", "1", "3000"}
                                   << QStringList{"«Масса каробля M0»", "«abc»"} << 1;
    QTest::newRow("Text2 two numbers") << EscapeSpeed << QStringList{"1000", "1 2", "1", "3000"}
                                       << QStringList{"«Скорость на старте V0»", "«1 2»"} << 2;
    QTest::newRow("Text3 markup stays text") << EscapeSpeed << QStringList{"1000", "0", "<b>1</b>", "3000"}
                                             << QStringList{"«Масса выбросов газа m»", "«<b>1</b>»"} << 3;
    QTest::newRow("Text4 with a unit") << OrbitalSpeed << QStringList{"1000", "0", "1", "3000 м/с"}
                                       << QStringList{"«Скорость выбросов газов u»", "«3000 м/с»"} << 4;
    QTest::newRow("first bad box wins") << EscapeSpeed << QStringList{"1000", "x", "1", "y"}
                                        << QStringList{"«Скорость на старте V0»", "«x»"} << 2;
}

void Form1Test::explainsEveryFailure() {
    QFETCH(float, target);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, phrases);
    QFETCH(int, badBox);
    Form1 form(target);
    ShowAndActivate(form);
    TypeInputs(form, inputs);
    // Outputs from an earlier run must not stand beside the failed one's inputs.
    const QStringList earlier{"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        Box(form, 5 + i)->setText(earlier[i]);
    }

    const CaughtMessage message = ClickAndCatch(Button(form, 1));
    QCOMPARE(message.count, 1);
    QCOMPARE(message.title, QStringLiteral("Zarvel"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    QVERIFY(!message.waitCursor);
    for (const QString& phrase : phrases) {
        QVERIFY2(message.text.contains(phrase), qPrintable(phrase + QStringLiteral(" not in: ") + message.text));
    }
    // Already empty while the message is read, not only once it has gone.
    QCOMPARE(message.boxes, inputs + NoOutputs);
    QVERIFY(form.isVisible());
    QCOMPARE(BoxTexts(form), inputs + NoOutputs);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    if (badBox != 0) {
        // The focus comes back to the window once the message has gone.
        QCOMPARE(form.focusWidget(), Box(form, badBox));
        QTRY_COMPARE(QApplication::focusWidget(), Box(form, badBox));
        QCOMPARE(Box(form, badBox)->selectedText(), inputs[badBox - 1]);
    }
    // The window still works after the message.
    TypeInputs(form, {"1000", "0", "1", "3000"});
    QCOMPARE(ClickAndCatch(Button(form, 1)).count, 0);
    QCOMPARE(Box(form, 8)->text(), target == EscapeSpeed ? QStringLiteral("977") : QStringLiteral("929"));
}

// Each press reads all four boxes afresh: a failed run leaves nothing behind
// that changes the next result.
void Form1Test::fieldsCarryNothingOver() {
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    TypeInputs(form, {"100", "0", "10", "1000"});
    QCOMPARE(ClickAndCatch(Button(form, 1)).count, 1);
    TypeInputs(form, {"1000", "0", "1", "3000"});
    QCOMPARE(ClickAndCatch(Button(form, 1)).count, 0);
    QCOMPARE(BoxTexts(form).mid(4), (QStringList{"11253.537", "23", "977", "977"}));
}

void Form1Test::clearBlanksEveryBox() {
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    TypeInputs(form, {"1000", "0", "1", "3000"});
    QCOMPARE(ClickAndCatch(Button(form, 1)).count, 0);
    const QStringList blanks(8, QStringLiteral(" "));

    QCOMPARE(ClickAndCatch(Button(form, 2)).count, 0);
    QCOMPARE(BoxTexts(form), blanks);
    QCOMPARE(ClickAndCatch(Button(form, 2)).count, 0);
    QCOMPARE(BoxTexts(form), blanks);

    // A blank box reads as 0, so all four are zero and the first ejection is 0 ÷ 0.
    const CaughtMessage message = ClickAndCatch(Button(form, 1));
    QCOMPARE(message.count, 1);
    QVERIFY2(message.text.contains(QStringLiteral("0\u00A0÷\u00A00")), qPrintable(message.text));
    QVERIFY(form.isVisible());
    // The inputs keep their blanks; the press gave no result, so the outputs are emptied.
    QCOMPARE(message.boxes, blanks.mid(0, 4) + NoOutputs);
    QCOMPARE(BoxTexts(form), blanks.mid(0, 4) + NoOutputs);

    // What is typed after Clear begins with the blank, and still reads.
    for (int number = 1; number <= 4; ++number) {
        Box(form, number)->end(false);
    }
    TypeKeys(Box(form, 1), QStringLiteral("1000"));
    TypeKeys(Box(form, 3), QStringLiteral("1"));
    TypeKeys(Box(form, 4), QStringLiteral("3000"));
    QCOMPARE(Box(form, 1)->text(), QStringLiteral(" 1000"));
    QCOMPARE(ClickAndCatch(Button(form, 1)).count, 0);
    QCOMPARE(Box(form, 5)->text(), QStringLiteral("11253.537"));
}

void Form1Test::enterPressesTheFocusedButton() {
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    TypeInputs(form, {"1000", "0", "1", "3000"});
    Button(form, 1)->setFocus();
    const CaughtMessage message = CatchMessages([&form] { QTest::keyClick(Button(form, 1), Qt::Key_Return); });
    QCOMPARE(message.count, 0);
    QCOMPARE(Box(form, 5)->text(), QStringLiteral("11253.537"));
    // On Clear, Enter clears.
    Button(form, 2)->setFocus();
    QTest::keyClick(Button(form, 2), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(BoxTexts(form), QStringList(8, QStringLiteral(" ")));
}

void Form1Test::enterInABoxCalculates_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (int box = 1; box <= 8; ++box) {
        QTest::addRow("Return in Text%d", box) << box << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    }
    QTest::newRow("keypad Enter in Text4") << 4 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Ctrl+Return in Text2") << 2 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// Enter in any box presses «Выполнить  рассчет», the input boxes and the
// output boxes alike; what the boxes hold is read as it is.
void Form1Test::enterInABoxCalculates() {
    QFETCH(int, box);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    TypeInputs(form, {"1000", "0", "1", "3000"});
    Box(form, box)->setFocus();
    const CaughtMessage message = CatchMessages([&] { QTest::keyClick(Box(form, box), Qt::Key(key), modifiers); });
    QCOMPARE(message.count, 0);
    QCOMPARE(BoxTexts(form).mid(4), (QStringList{"11253.537", "23", "977", "977"}));
    // A refused text brings the message, and the focus back to that box.
    TypeInto(Box(form, 3), QStringLiteral("x"));
    Box(form, box)->setFocus();
    const CaughtMessage refused = CatchMessages([&] { QTest::keyClick(Box(form, box), Qt::Key(key), modifiers); });
    QCOMPARE(refused.count, 1);
    QTRY_COMPARE(QApplication::focusWidget(), Box(form, 3));
}

// Each box's row: its caption, the box and its unit (none for the count).
struct Row {
    int box;
    int caption;
    int unit;  // 0: none
};
const Row Rows[] = {{1, 2, 10}, {2, 3, 11}, {3, 4, 12}, {4, 5, 13}, {5, 6, 14}, {6, 7, 15}, {7, 8, 16}, {8, 9, 0}};

QWidget* Labelled(QWidget& form, int number) { return form.findChild<QLabel*>(QStringLiteral("Label%1").arg(number)); }

// The part of the client area the widgets cover, in the viewport's coordinates.
QRect Shown(QScrollArea* scroll, const QList<QWidget*>& widgets) {
    QRect area;
    for (QWidget* widget : widgets) {
        area |= QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
    }
    return area;
}

QString Describe(const QString& what, QRect shown, QSize view) {
    return QStringLiteral("%1 at %2,%3 %4×%5 in %6×%7")
        .arg(what)
        .arg(shown.x())
        .arg(shown.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(view.width())
        .arg(view.height());
}

void Form1Test::smallScreenScrollsToEveryControl_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("600 × 500") << QSize(600, 500);
    // A 1024 × 600 screen at scale 2, less the title bar and the panel.
    QTest::newRow("512 × 270, scale 2") << QSize(512, 270);
}

void Form1Test::smallScreenScrollsToEveryControl() {
    QFETCH(QSize, size);
    Form1 form(EscapeSpeed);
    form.resize(size);
    ShowAndActivate(form);
    auto* scroll = form.findChild<QScrollArea*>();
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    // The controls keep their size and place on the client area.
    QCOMPARE(Button(form, 3)->geometry(), QRect(512, 632, 145, 65));
    const QRect view = scroll->viewport()->rect();
    // Tab brings each control into view, a box with its caption and unit.
    for (int press = 0; press < 11; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QList<QWidget*> row{focused};
        for (const Row& r : Rows) {
            if (focused == Box(form, r.box)) {
                row << Labelled(form, r.caption);
                if (r.unit != 0) {
                    row << Labelled(form, r.unit);
                }
            }
        }
        const QRect shown = Shown(scroll, row);
        QVERIFY2(view.contains(shown), qPrintable(Describe(focused->objectName(), shown, view.size())));
    }
    // After a result the output block is in view, wherever the focus was.
    TypeInputs(form, {"1000", "0", "1", "3000"});
    Box(form, 4)->setFocus();
    QTest::keyClick(Box(form, 4), Qt::Key_Return);
    QCOMPARE(Box(form, 8)->text(), QStringLiteral("977"));
    QList<QWidget*> outputs;
    for (const Row& r : Rows) {
        if (r.box >= 5) {
            outputs << Box(form, r.box) << Labelled(form, r.caption);
            if (r.unit != 0) {
                outputs << Labelled(form, r.unit);
            }
        }
    }
    const QRect shown = Shown(scroll, outputs);
    QVERIFY2(view.contains(shown), qPrintable(Describe(QStringLiteral("the output block"), shown, view.size())));
}

void Form1Test::fittedSize_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("menuBar");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("large screen") << QSize(1920, 1040) << QSize(8, 38) << 0 << QSize(822, 868);
    QTest::newRow("large screen, menu bar") << QSize(1920, 1040) << QSize(8, 38) << 25 << QSize(822, 893);
    QTest::newRow("exactly enough") << QSize(830, 906) << QSize(8, 38) << 0 << QSize(822, 868);
    // The menu bar takes the room the client area had: now it scrolls.
    QTest::newRow("exactly enough without the menu bar") << QSize(830, 906) << QSize(8, 38) << 25 << QSize(822, 868);
    // Only the height scrolls: the window widens by the scroll bar.
    QTest::newRow("1366 x 768 laptop") << QSize(1366, 728) << QSize(8, 38) << 25 << QSize(837, 690);
    // Too narrow for the scroll bar too: both scroll.
    QTest::newRow("narrow and short") << QSize(800, 600) << QSize(2, 30) << 25 << QSize(798, 570);
    // Only the width scrolls: the window grows taller by the scroll bar.
    QTest::newRow("narrow, tall enough") << QSize(700, 1040) << QSize(8, 38) << 25 << QSize(692, 908);
    // Too narrow, and the horizontal scroll bar makes the height scroll as well.
    QTest::newRow("narrow, just tall enough") << QSize(700, 935) << QSize(8, 38) << 25 << QSize(692, 897);
}

void Form1Test::fittedSize() {
    QFETCH(QSize, available);
    QFETCH(QSize, frame);
    QFETCH(int, menuBar);
    QFETCH(QSize, fitted);
    QCOMPARE(Form1::FittedSize(available, frame, menuBar, 15), fitted);
}

void Form1Test::windowFitsTheScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1920 × 1080, panel below") << QRect(0, 0, 1920, 1040) << false;
    QTest::newRow("1366 × 768, panel above") << QRect(0, 32, 1366, 736) << true;
    QTest::newRow("800 × 600") << QRect(0, 0, 800, 600) << true;
    QTest::newRow("800 × 600, panel above") << QRect(0, 27, 800, 573) << true;
    QTest::newRow("800 × 600, panel on the left") << QRect(48, 0, 752, 600) << true;
    QTest::newRow("640 × 480") << QRect(0, 0, 640, 480) << true;
}

void Form1Test::windowFitsTheScreen() {
    QFETCH(QRect, available);
    QFETCH(bool, scrolls);
    Form1 form(EscapeSpeed);
    const QSize full = form.size();
    form.fitInto(available);
    ShowAndActivate(form);
    auto* scroll = form.findChild<QScrollArea*>();
    if (!scrolls) {
        // A screen with room for the layout leaves the window as it was.
        QCOMPARE(form.size(), full);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
    } else {
        QVERIFY2(available.contains(form.frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 %3×%4")
                                                                          .arg(form.frameGeometry().x())
                                                                          .arg(form.frameGeometry().y())
                                                                          .arg(form.frameGeometry().width())
                                                                          .arg(form.frameGeometry().height())));
        QVERIFY(scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible());
        // The scroll bars are inside the window, not cut off at its edge.
        for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) {
            if (bar->isVisible()) {
                QVERIFY(form.rect().contains(QRect(bar->mapTo(&form, QPoint(0, 0)), bar->size())));
            }
        }
    }
    // Every control keeps its place on the client area, and scrolling brings
    // each one wholly into view.
    const QRect view = scroll->viewport()->rect();
    for (const Control& control : Controls) {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name));
        QCOMPARE(widget->geometry(), control.geometry);
        // ensureWidgetVisible() would show a box's caret only: the control's
        // whole rectangle is asked for instead.
        const QPoint centre = widget->geometry().center();
        scroll->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1, widget->height() / 2 + 1);
        const QRect shown = Shown(scroll, {widget});
        QVERIFY2(view.contains(shown), qPrintable(Describe(widget->objectName(), shown, view.size())));
    }
    QCOMPARE(FocusChain(form), (QStringList{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8",
                                            "Command1", "Command2", "Command3"}));
}

void Form1Test::exitClosesTheWindow() {
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    TypeInputs(form, {"1000", "0", "1", "3000"});
    QCOMPARE(ClickAndCatch(Button(form, 3)).count, 0);
    QVERIFY(!form.isVisible());
}

void Form1Test::reportsEveryCalculationThatRan_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<bool>("faulted");
    QTest::addColumn<qint64>("count");
    QTest::newRow("reached") << QStringList{"1000", "0", "1", "3000"} << true << false << qint64(977);
    QTest::newRow("fault") << QStringList{"100", "0", "10", "1000"} << true << true << qint64(10);
    QTest::newRow("unreachable") << QStringList{"1000", "0", "0", "3000"} << true << true << qint64(0);
    QTest::newRow("refused text") << QStringList{"1000", "x", "1", "3000"} << false << false << qint64(0);
}

// The study window follows the main window through `calculated`: once for
// every run, with the input as rounded and the outcome as run.
void Form1Test::reportsEveryCalculationThatRan() {
    QFETCH(QStringList, inputs);
    QFETCH(bool, ran);
    QFETCH(bool, faulted);
    QFETCH(qint64, count);
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    QSignalSpy spy(&form, &Form1::calculated);
    TypeInputs(form, inputs);
    ClickAndCatch(Button(form, 1));
    QCOMPARE(spy.count(), ran ? 1 : 0);
    if (ran) {
        const auto input = spy.at(0).at(0).value<EjectionInput>();
        const auto outcome = spy.at(0).at(1).value<EjectionOutcome>();
        QCOMPARE(input.ShipMass, inputs[0].toFloat());
        QCOMPARE(input.StartSpeed, inputs[1].toFloat());
        QCOMPARE(input.PortionMass, inputs[2].toFloat());
        QCOMPARE(input.GasSpeed, inputs[3].toFloat());
        QCOMPARE(outcome.fault.has_value(), faulted);
        QCOMPARE(qint64(outcome.state.EjectionCount), count);
    }
    // Clear is no calculation.
    QCOMPARE(ClickAndCatch(Button(form, 2)).count, 0);
    QCOMPARE(spy.count(), ran ? 1 : 0);
}

void Form1Test::menusOfferTheCommands_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");  // empty: none
    QTest::newRow("calculate") << "CalculationMenu"
                               << "CalculateAction"
                               << "&Выполнить расчёт" << QKeySequence(Qt::CTRL | Qt::Key_Return);
    QTest::newRow("clear") << "CalculationMenu"
                           << "ClearAction"
                           << "&Очистить" << QKeySequence();
    QTest::newRow("exit") << "CalculationMenu"
                          << "ExitAction"
                          << "В&ыход" << QKeySequence(QKeySequence::Quit);
    QTest::newRow("help") << "HelpMenu"
                          << "HelpAction"
                          << "&Справка Zarvel" << QKeySequence(QKeySequence::HelpContents);
    QTest::newRow("about") << "HelpMenu"
                           << "AboutAction"
                           << "&О программе" << QKeySequence();
    QTest::newRow("about Qt") << "HelpMenu"
                              << "AboutQtAction"
                              << "О &Qt" << QKeySequence();
}

void Form1Test::menusOfferTheCommands() {
    QFETCH(QString, menu);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    Form1 form(EscapeSpeed);
    const QList<QAction*> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Расчёт"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Справка"));
    auto* owner = form.findChild<QMenu*>(menu);
    QVERIFY(owner != nullptr);
    auto* item = owner->findChild<QAction*>(action);
    QVERIFY(item != nullptr);
    QVERIFY(owner->actions().contains(item));
    QCOMPARE(item->text(), text);
    QCOMPARE(item->shortcut(), shortcut);
}

void Form1Test::studyActionsGoBeforeHelp() {
    Form1 form(EscapeSpeed);
    const int bar = form.menuBarHeight();
    QAction first(QStringLiteral("Исследование…"));
    first.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction second(QStringLiteral("Другое"));
    form.addStudyAction(&first);
    form.addStudyAction(&second);
    QStringList titles;
    for (QAction* menu : form.menuBar()->actions()) {
        titles << menu->text();
    }
    QCOMPARE(titles, (QStringList{"&Расчёт", "&Исследование", "&Справка"}));
    auto* study = form.menuBar()->actions()[1]->menu();
    QCOMPARE(study->actions(), (QList<QAction*>{&first, &second}));
    QCOMPARE(form.menuBarHeight(), bar);
    // The shortcut works from the main window without opening the menu.
    QSignalSpy triggered(&first, &QAction::triggered);
    ShowAndActivate(form);
    QTest::keyClick(Box(form, 1), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
}

void Form1Test::helpExplainsTheModel() {
    Form1 form(OrbitalSpeed);
    ShowAndActivate(form);
    QTest::keyClick(Box(form, 1), Qt::Key_F1);
    auto* help = form.findChild<HelpWindow*>();
    QVERIFY(help != nullptr);
    QTRY_VERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    const QString text = WithPlainBlanks(help->browser()->toPlainText());
    // The program's own target, the step, the arithmetic, the count, and each kind of message.
    for (const QString& phrase :
         {QStringLiteral("7900 м/с"), QStringLiteral("первая космическая"), QStringLiteral("u·m/M"),
          QStringLiteral("M ← M − m"), QStringLiteral("одинарной точности"), QStringLiteral("двойной точности"),
          QStringLiteral("48805"), QStringLiteral("не число"), QStringLiteral("стала равна нулю"),
          QStringLiteral("0 ÷ 0"), QStringLiteral("Переполнение"), QStringLiteral("недостижима")}) {
        QVERIFY2(text.contains(phrase), qPrintable(phrase));
    }
    QVERIFY(!text.contains(QLatin1Char('@')));
    // F1 again brings back the same page.
    help->close();
    QTest::keyClick(Box(form, 2), Qt::Key_F1);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(form.findChildren<HelpWindow*>().size(), 1);
}

// The help page belongs to the main window: closing the main window is the
// last window closing, and the program ends.
void Form1Test::closingEndsTheProgramWithHelpOpen() {
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    QTest::keyClick(Box(form, 1), Qt::Key_F1);
    auto* help = form.findChild<HelpWindow*>();
    QTRY_VERIFY(help != nullptr && help->isVisible());
    // The program's own event loop, as app/main.cpp runs it; it must end when
    // the main window closes, and the second timer only stops a loop that did not.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, &form, &QWidget::close);
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QCOMPARE(lastClosed.count(), 1);
}

void Form1Test::aboutNamesProgramVersionLicenceAndQt() {
    // As app/ names each program.
    QCoreApplication::setApplicationName(QStringLiteral("zarvel2"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.00"));
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    auto* about = form.findChild<QAction*>(QStringLiteral("AboutAction"));
    const CaughtMessage message = CatchMessages([about] { about->trigger(); });
    QCOMPARE(message.count, 1);
    QCOMPARE(message.title, QStringLiteral("О программе"));
    const QString text = WithPlainBlanks(message.text);
    for (const QString& phrase : {QStringLiteral("zarvel2"), QStringLiteral("версия 1.00"), QStringLiteral("11200 м/с"),
                                  QStringLiteral("вторая космическая"), QStringLiteral("GPL-3.0-or-later"),
                                  QStringLiteral("Собрана с Qt " QT_VERSION_STR)}) {
        QVERIFY2(text.contains(phrase), qPrintable(phrase + QStringLiteral(" not in: ") + text));
    }
}

// Over AT-SPI the top level is announced as a window named Zarvel, and each
// box by its caption.
void Form1Test::screenReadersSeeAWindow() {
    Form1 form(EscapeSpeed);
    ShowAndActivate(form);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Zarvel"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Box(form, 1));
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Масса каробля M0"));
    QCOMPARE(box->text(QAccessible::Description), QStringLiteral("кг"));
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
