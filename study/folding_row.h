// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A row of two groups of controls that goes onto two lines where the room
// is narrower than the two side by side: on a small screen or in large text
// the row needs no more than its wider group, so that the page around it
// does not scroll sideways.
#pragma once

#include <QWidget>

class QBoxLayout;
class QLayout;

namespace zarvel {

class FoldingRow : public QWidget {
public:
    // Takes over both layouts; `first` comes first, at the left or above.
    FoldingRow(QLayout* first, QLayout* second, QWidget* parent = nullptr);

    bool folded() const;
    // The wider group's width: folded, the row needs no more.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    // Side by side, the two groups' least widths and the space between them.
    int sideBySideWidth() const;
    void fold();

    QBoxLayout* layout_;
    QWidget* first_;
    QWidget* second_;
};

}  // namespace zarvel
