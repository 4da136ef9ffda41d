// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: Qt's own texts are Russian in any locale (CTest runs this in the
// C locale), and every window carries the spacecraft even uninstalled.
#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include "app/startup.h"

namespace {

// The words of a text, leaving out a shortcut after a tab ("Ctrl+Z").
bool IsRussian(const QString& shown) {
    const QString text = shown.section(QLatin1Char('\t'), 0, 0);
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
    return text.contains(cyrillic) && !text.contains(latinWord);
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zarvel::SetUpApplication(*qApp, "zarvel2", "1.00"); }

    // The boxes' right-click menu: Undo, Cut, Copy, Paste, Delete, Select All.
    void contextMenuIsRussian() {
        QLineEdit box(QStringLiteral("1000"));
        box.selectAll();
        QScopedPointer<QMenu> menu(box.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts << action->text();
            }
        }
        QVERIFY(texts.size() >= 6);
        for (const QString& text : texts) {
            QVERIFY2(IsRussian(text), qPrintable(texts.join(QStringLiteral(", "))));
        }
    }

    // Qt's Russian translation keeps "OK"; the others it translates.
    void standardButtonsAreRussian() {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Close | QDialogButtonBox::Yes);
        for (QAbstractButton* button : buttons.buttons()) {
            QVERIFY2(IsRussian(button->text()), qPrintable(button->text()));
        }
    }

    void loadingTwiceIsHarmless() {
        QVERIFY(zarvel::InstallQtTranslation(*qApp));
        QCOMPARE(qApp->findChildren<QTranslator*>().size(), 1);
    }

    // Where the icon theme has no such icon (nothing installed), the embedded
    // spacecraft in each size the menu entry installs.
    void iconFallsBackToTheSpacecraft() {
        const QIcon icon = zarvel::ProgramIcon(QStringLiteral("org.zarvel.not-installed"));
        QVERIFY(!icon.isNull());
        for (const int size : {48, 64, 128, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
        const QImage picture = icon.pixmap(64).toImage();
        QCOMPARE(picture.size(), QSize(64, 64));
        // Transparent corner, something drawn in the middle.
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
        QVERIFY(picture.pixelColor(32, 32).alpha() > 0);
        QVERIFY(!QApplication::windowIcon().isNull());
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
