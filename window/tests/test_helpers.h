// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window's tests share: reaching the controls by name, typing as a
// user does, and closing the modal message a command shows.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zarvel::testing {

inline QLineEdit* Box(QWidget& form, int number) {
    return form.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
}

inline QPushButton* Button(QWidget& form, int number) {
    return form.findChild<QPushButton*>(QStringLiteral("Command%1").arg(number));
}

// The texts of Text1 to Text8.
inline QStringList BoxTexts(QWidget& form) {
    QStringList texts;
    for (int number = 1; number <= 8; ++number) {
        texts << Box(form, number)->text();
    }
    return texts;
}

// Types `text` at the cursor key by key, as a user would; letters outside
// Latin-1 (Cyrillic, "∞") arrive as key events that carry only their text.
inline void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Empties a box and types `text` into it.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->clear();
    TypeKeys(box, text);
}

// Types the four inputs into Text1 to Text4.
inline void TypeInputs(QWidget& form, const QStringList& inputs) {
    for (int i = 0; i < inputs.size(); ++i) {
        TypeInto(Box(form, i + 1), inputs[i]);
    }
}

// Text5 to Text8 after a press of the calculate button that gave no result.
inline const QStringList NoOutputs(4, QString());

struct CaughtMessage {
    int count = 0;  // how many message boxes the action showed
    QString title;  // of the first
    QString text;   // of the first
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool waitCursor = false;  // whether the wait cursor was still up while it showed
    QStringList boxes;        // Text1 to Text8 of the window under the first, as they read while it showed
};

// Runs `action`, closing every modal message box it shows, and tells what the
// first one said. A command that shows no message leaves count at 0.
inline CaughtMessage CatchMessages(const std::function<void()>& action) {
    CaughtMessage caught;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&caught] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        if (caught.count++ == 0) {
            caught.title = box->windowTitle();
            caught.text = box->text();
            caught.icon = box->icon();
            caught.waitCursor = QApplication::overrideCursor() != nullptr &&
                                QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            QWidget* const window = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
            if (window != nullptr && Box(*window, 1) != nullptr) {
                caught.boxes = BoxTexts(*window);
            }
        }
        box->done(QMessageBox::Ok);
    });
    poll.start();
    action();
    poll.stop();
    return caught;
}

// Clicks a button with the mouse and closes the message it may show.
inline CaughtMessage ClickAndCatch(QPushButton* button) {
    return CatchMessages([button] { QTest::mouseClick(button, Qt::LeftButton); });
}

}  // namespace zarvel::testing
