// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: Qt's own texts are Russian in any locale (CTest runs this in the
// C locale), those its translation misses too, the file dialog shows whole
// dates, the settings have a place of their own, and every window carries the
// spacecraft even uninstalled.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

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
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        zarvel::SetUpApplication(*qApp, "zarvel2", "1.00");
        // Before any window is on screen: the small pictures only, which the
        // title and task bars draw from.
        const QList<QSize> early = QApplication::windowIcon().availableSizes();
        QVERIFY(early.contains(QSize(48, 48)));
        QVERIFY(early.contains(QSize(64, 64)));
        QVERIFY(!early.contains(QSize(256, 256)));
    }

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
        const auto installed = qApp->findChildren<QTranslator*>().size();
        QVERIFY(zarvel::InstallQtTranslation(*qApp));
        QCOMPARE(qApp->findChildren<QTranslator*>().size(), installed);
    }

    // What Qt's translation leaves in English: a menu's Ctrl+Return, the file
    // dialog's types, the body of «О Qt».
    void missingQtTextsAreRussian() {
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText),
                 QStringLiteral("Ctrl+Enter"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Папка"));
        // Other texts are Qt's own still.
        QVERIFY(IsRussian(QCoreApplication::translate("QFileDialog", "Look in:")));
        QStringList texts;
        QTimer::singleShot(0, qApp, [&texts] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) {
                return;
            }
            for (auto* label : box->findChildren<QLabel*>()) {
                texts << label->text();
            }
            box->close();
        });
        QMessageBox::aboutQt(nullptr, QStringLiteral("О Qt"));
        QVERIFY(texts.size() >= 2);
        static const QRegularExpression english(QStringLiteral("\\b(the|is|and|for|of|under)\\b"));
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(english), qPrintable(text.left(200)));
        }
    }

    // The date column holds a whole date; a folder's type is Russian.
    void fileDialogShowsWholeDates() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("уроки")));
        QFile file(folder.filePath(QStringLiteral("график.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog dialog(nullptr, QStringLiteral("Сохранить график"), folder.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view != nullptr);
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model != nullptr);
        QTRY_COMPARE(model->rowCount(view->rootIndex()), 2);
        // Each date whole, in the locale's own writing, with the cell's margins.
        const auto widest = [&] {
            int width = 0;
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                const QString date = model->index(row, 3, view->rootIndex()).data().toString();
                width = std::max(width, view->fontMetrics().horizontalAdvance(date));
            }
            return width;
        };
        QTRY_VERIFY(widest() > 0);
        QTRY_VERIFY2(view->columnWidth(3) >= widest() + 6,
                     qPrintable(QStringLiteral("%1 < %2").arg(view->columnWidth(3)).arg(widest())));
        QStringList types;
        for (int row = 0; row < 2; ++row) {
            types << model->index(row, 2, view->rootIndex()).data().toString();
        }
        QVERIFY2(types.contains(QStringLiteral("Папка")), qPrintable(types.join(QStringLiteral(", "))));
    }

    // The settings have the program's own place, and an older start's move there.
    void settingsHaveAPlaceOfTheirOwn() {
        QVERIFY2(QSettings().fileName().endsWith(QStringLiteral("/Zarvel/zarvel2.conf")),
                 qPrintable(QSettings().fileName()));
        QSettings().clear();
        {
            QSettings unnamed(QStringLiteral("Unknown Organization"), QStringLiteral("zarvel2"));
            unnamed.setValue(QStringLiteral("study/zoom"), 3);
        }
        zarvel::MoveUnnamedSettings(QStringLiteral("Unknown Organization"));
        QCOMPARE(QSettings().value(QStringLiteral("study/zoom")).toInt(), 3);
        QVERIFY(QSettings(QStringLiteral("Unknown Organization"), QStringLiteral("zarvel2")).allKeys().isEmpty());
        // Settings of its own are never overwritten by older ones.
        {
            QSettings unnamed(QStringLiteral("Unknown Organization"), QStringLiteral("zarvel2"));
            unnamed.setValue(QStringLiteral("study/zoom"), 5);
        }
        zarvel::MoveUnnamedSettings(QStringLiteral("Unknown Organization"));
        QCOMPARE(QSettings().value(QStringLiteral("study/zoom")).toInt(), 3);
        QSettings().clear();
        QSettings(QStringLiteral("Unknown Organization"), QStringLiteral("zarvel2")).clear();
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

    // Once a window is on screen, every window's icon has all four sizes, as
    // a task switcher draws them large.
    void windowIconIsWholeOnceAWindowIsOnScreen() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int size : {48, 64, 128, 256}) {
            QTRY_VERIFY2(QApplication::windowIcon().availableSizes().contains(QSize(size, size)),
                         qPrintable(QString::number(size)));
        }
        QCOMPARE(window.windowIcon().availableSizes().size(), 4);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
