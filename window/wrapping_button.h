// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A push button whose caption wraps at word boundaries and stays centred:
// "Выполнить  рассчет" at 13.5 pt bold is wider than its 153 px button and
// would be clipped on one line.
#pragma once

#include <QPushButton>

namespace zarvel {

class WrappingButton : public QPushButton {
    Q_OBJECT

public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

    // The rectangle the caption is wrapped into, in the button's coordinates.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zarvel
